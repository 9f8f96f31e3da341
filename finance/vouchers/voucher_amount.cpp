// See voucher_amount.h.
#include "finance/vouchers/voucher_amount.h"

#include <cmath>

#include "platform/text/number.h"

namespace velk::finance {
namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsFrom(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// The decimal number at the start of s (after white space), or an empty view.
std::string_view DecimalPrefix(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size() && IsCSpace(s[begin])) ++begin;
  std::size_t i = begin;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t intStart = i;
  i = DigitsFrom(s, i);
  bool digits = i > intStart;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fracStart = i + 1;
    const std::size_t fracEnd = DigitsFrom(s, fracStart);
    if (digits || fracEnd > fracStart) {
      digits = true;
      i = fracEnd;
    }
  }
  if (!digits) return {};
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    const std::size_t expEnd = DigitsFrom(s, e);
    if (expEnd > e) i = expEnd;
  }
  return s.substr(begin, i - begin);
}

}  // namespace

double ReadAmount(std::string_view text) {
  const std::string_view number = DecimalPrefix(text);
  if (number.empty()) return 0;
  const double value = text::ParseDouble(number);
  if (!std::isfinite(value)) return 0;
  return text::RoundToCents(value);
}

bool IsZeroAmount(double amount) { return text::ToCents(amount) == 0; }

std::string AmountText(double amount) { return text::FormatMoney(text::RoundToCents(amount)); }

}  // namespace velk::finance
