// See figure_format.h.
#include "clientnet/figure_format.h"

#include <string>

#include "clientnet/request_call.h"
#include "platform/text/trim.h"

namespace velk::clientnet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of digits at the front of `s`, taken off it.
std::size_t TakeDigits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  s.remove_prefix(n);
  return n;
}

// The text without white space around it and without its leading minus sign.
std::string Unsigned(std::string_view typed) {
  std::string text = text::TrimSpaces(typed);
  if (!text.empty() && text.front() == '-') text.erase(0, 1);
  return text;
}

}  // namespace

const char* AmountFormatRefusal(std::string_view typed) {
  if (text::TrimSpaces(typed).empty()) return nullptr;
  const std::string text = Unsigned(typed);
  std::string_view rest = text;
  const std::size_t whole = TakeDigits(rest);
  std::size_t decimals = 0;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    decimals = TakeDigits(rest);
  }
  const bool amount = rest.empty() && whole + decimals > 0 && decimals <= 2;
  return amount ? nullptr : kNotAnAmountText;
}

const char* QuantityFormatRefusal(std::string_view typed) {
  if (text::TrimSpaces(typed).empty()) return nullptr;
  const std::string text = Unsigned(typed);
  std::string_view rest = text;
  const bool quantity = TakeDigits(rest) > 0 && rest.empty();
  return quantity ? nullptr : kNotAQuantityText;
}

const char* UnreadAmountRefusal(std::string_view typed) {
  const char* notAnAmount = AmountFormatRefusal(typed);
  return notAnAmount != nullptr ? notAnAmount : kMoneyOutOfRangeText;
}

}  // namespace velk::clientnet
