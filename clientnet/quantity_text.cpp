// See quantity_text.h.
#include "clientnet/quantity_text.h"

#include <limits>
#include <string>

#include "platform/text/trim.h"

namespace velk::clientnet {

std::optional<int> ReadQuantity(std::string_view typed) {
  const std::string trimmed = text::TrimSpaces(typed);
  std::string_view text = trimmed;
  if (text.empty()) return 0;
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace velk::clientnet
