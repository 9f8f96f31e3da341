// See sheet_figure.h.
#include "platform/sheet/sheet_figure.h"

#include <charconv>
#include <cmath>

namespace velk::sheet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits at `at`.
std::size_t DigitsAt(std::string_view s, std::size_t at) {
  std::size_t n = 0;
  while (at + n < s.size() && IsDigit(s[at + n])) ++n;
  return n;
}

}  // namespace

std::optional<SheetFigure> FigureOf(std::string_view text) {
  // The "-" is skipped before counting digits, so "-" alone has no digits and is rejected.
  std::size_t at = !text.empty() && text.front() == '-' ? 1 : 0;
  const std::size_t whole = DigitsAt(text, at);
  // "0" and "0.5" pass, while "0012" (four digits, the first a zero) is rejected.
  if (whole == 0 || (whole > 1 && text[at] == '0')) return std::nullopt;
  at += whole;
  bool fraction = false;
  if (at < text.size() && text[at] == '.') {
    const std::size_t digits = DigitsAt(text, at + 1);
    // A "." must be followed by digits: "5." is no figure.
    if (digits == 0) return std::nullopt;
    at += 1 + digits;
    fraction = true;
  }
  if (at != text.size()) return std::nullopt;
  SheetFigure figure;
  // The shape is already checked, so from_chars only converts, sign included, without the locale;
  // a value out of double range fails here.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), figure.value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(figure.value)) return std::nullopt;
  // "1234.50" gives 1234.5 with money true; "14" gives money false.
  figure.money = fraction;
  return figure;
}

}  // namespace velk::sheet
