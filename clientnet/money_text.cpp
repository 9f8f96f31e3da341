// See money_text.h.
#include "clientnet/money_text.h"

#include <cmath>

#include "platform/text/number.h"

namespace velk::clientnet {

bool IsMoneyOverflow(double money) { return !std::isfinite(money); }

double MoneyOfField(std::string_view text) {
  if (text.empty()) return 0;
  const std::size_t n = text.size();
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (n < 4 || text[n - 3] != '.' || !digit(text[n - 2]) || !digit(text[n - 1])) return kMoneyOverflow;
  return text::ParseDouble(text);
}

std::string MoneyText(double money) {
  if (IsMoneyOverflow(money)) return kMoneyOverflowText;
  return text::FormatMoney(text::FromCents(text::ToCents(money)));
}

}  // namespace velk::clientnet
