// See figure_grammar.h.
#include "clientnet/figure_grammar.h"

namespace velk::clientnet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at the front of `s`, taken off it.
std::string_view TakeDigits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  const std::string_view digits = s.substr(0, n);
  s.remove_prefix(n);
  return digits;
}

// "[-]digits[.digits]" with at least one digit; `point` tells whether a point may appear.
std::optional<FigureDigits> Split(std::string_view s, bool point) {
  FigureDigits figure;
  figure.negative = !s.empty() && s.front() == '-';
  if (figure.negative) s.remove_prefix(1);
  figure.whole = TakeDigits(s);
  if (point && !s.empty() && s.front() == '.') {
    s.remove_prefix(1);
    figure.decimals = TakeDigits(s);
  }
  if (!s.empty() || figure.whole.size() + figure.decimals.size() == 0) return std::nullopt;
  return figure;
}

}  // namespace

std::optional<FigureDigits> SplitAmount(std::string_view text) {
  std::optional<FigureDigits> figure = Split(text, true);
  if (figure && figure->decimals.size() > 2) return std::nullopt;
  return figure;
}

std::optional<FigureDigits> SplitWholeNumber(std::string_view text) { return Split(text, false); }

}  // namespace velk::clientnet
