// See kind_and_id.h.
#include "finance/vouchers/kind_and_id.h"

#include <string>

#include "platform/text/number.h"

namespace velk::finance {

// Joins the decimal texts. Kind 1 and id 35 give "135", then 135.
std::int64_t KindAndId(int kind, int id) { return text::ParseInt(text::FormatInt(kind) + text::FormatInt(id)); }

// Non-positive and one-digit numbers give {0, 0}. Otherwise the first digit is the kind and the
// rest the id: 235 gives {2, 35}.
KindId SplitKindAndId(std::int64_t number) {
  const std::string digits = text::FormatInt(number);
  if (number <= 0 || digits.size() < 2) return {};
  return {digits[0] - '0', static_cast<int>(text::ParseInt(std::string_view(digits).substr(1)))};
}

}  // namespace velk::finance
