// Quantity and money entry; see number_entry.h.
#include "opening/number_entry.h"

#include <algorithm>
#include <limits>

#include "clientnet/money_text.h"
#include "platform/text/number.h"

namespace velk::opening {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string FilterQuantityText(std::string_view typed) {
  std::string kept;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (IsDigit(c) || (c == '-' && i == 0)) kept += c;
  }
  return kept;
}

std::string FilterMoneyText(std::string_view typed) {
  std::string kept;
  bool point = false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (IsDigit(c) || (c == '-' && i == 0)) {
      kept += c;
    } else if (c == '.' && !point) {
      point = true;
      kept += c;
    }
  }
  return kept;
}

int QuantityOf(std::string_view text) {
  return static_cast<int>(std::clamp<long long>(text::ParseInt(text), std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

double MoneyOf(std::string_view text) { return text::RoundToCents(text::ParseDouble(text)); }

std::int64_t CentsOf(std::string_view text) { return text::ToCents(text::ParseDouble(text)); }

std::string MoneyField(double money) { return clientnet::MoneyText(money); }

std::string AmountText(std::string_view unitCost, std::string_view quantity) {
  return MoneyField(text::ParseDouble(unitCost) * QuantityOf(quantity));
}

std::optional<std::string> UnitCostText(std::string_view amount, std::string_view quantity) {
  const int q = QuantityOf(quantity);
  if (q == 0) return std::nullopt;
  return MoneyField(MoneyOf(amount) / q);
}

std::string UnitPriceText(double money, int quantity) {
  if (quantity == 0) return {};
  return MoneyField(money / quantity);
}

}  // namespace velk::opening
