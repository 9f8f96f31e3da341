// See quantity_text.h.
#include "clientnet/quantity_text.h"

#include <limits>
#include <string>

#include "clientnet/figure_grammar.h"
#include "platform/text/trim.h"

namespace velk::clientnet {

std::optional<int> ReadQuantity(std::string_view typed) {
  const std::string trimmed = text::TrimSpaces(typed);
  // Blank text is quantity 0, not an error.
  if (trimmed.empty()) return 0;
  const std::optional<FigureDigits> figure = SplitWholeNumber(trimmed);
  if (!figure) return std::nullopt;
  long long value = 0;
  for (char c : figure->whole) {
    value = value * 10 + (c - '0');
    // The bound is INT_MAX + 1 so that -2147483648 still reads, and stopping at once keeps a long
    // run of digits from overflowing long long.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (figure->negative) value = -value;
  // Here 2147483648 without its sign is refused.
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace velk::clientnet
