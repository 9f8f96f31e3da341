// Quantity and money entry; see number_entry.h.
#include "opening/number_entry.h"

#include "clientnet/money_text.h"
#include "clientnet/quantity_text.h"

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
  int decimals = -1;  // -1: no point yet
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if ((c == '-' && i == 0) || (IsDigit(c) && decimals < 0)) {
      kept += c;
    } else if (IsDigit(c) && decimals < 2) {
      kept += c;
      ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
      kept += c;
    }
  }
  return kept;
}

int FieldQuantity(std::string_view text) { return clientnet::ReadQuantity(text).value_or(0); }
double FieldMoney(std::string_view text) { return clientnet::ReadMoney(text).value_or(0); }

std::string AmountText(std::string_view unitCost, std::string_view quantity) {
  return clientnet::MoneyText(FieldMoney(unitCost) * FieldQuantity(quantity));
}

std::optional<std::string> UnitCostText(std::string_view amount, std::string_view quantity) {
  const int q = FieldQuantity(quantity);
  if (q == 0) return std::nullopt;
  return clientnet::UnitPriceText(FieldMoney(amount), q);
}

}  // namespace velk::opening
