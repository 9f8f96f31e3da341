// Quantity and money entry; see number_entry.h.
#include "opening/number_entry.h"

#include "clientnet/money_text.h"
#include "clientnet/price_and_money.h"
#include "clientnet/quantity_text.h"

namespace velk::opening {

namespace {
// Only ASCII '0' to '9' count as digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::string> Shown(std::optional<double> computed) {
  if (!computed) return std::nullopt;
  return clientnet::MoneyText(*computed);
}

// Both texts are read as figures, so a change is a change of figure: "5" and "5.00" read the same.
clientnet::LeftFigure MoneyLeft(LeftText money) { return {FieldMoney(money.onEntry), FieldMoney(money.now)}; }
}  // namespace

// A minus is kept only at index 0 and everything else but digits is dropped, for example "-1a2-3"
// becomes "-123".
std::string FilterQuantityText(std::string_view typed) {
  std::string kept;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (IsDigit(c) || (c == '-' && i == 0)) kept += c;
  }
  return kept;
}

// Tracing "-12.345.6": '-' is kept at index 0; "12" is kept before the point; '.' sets decimals to
// 0; '3' and '4' raise it to 2; then '5', the second '.' and '6' are dropped, giving "-12.34".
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

// value_or(0) turns a text that does not read as a number into 0.
int FieldQuantity(std::string_view text) { return clientnet::ReadQuantity(text).value_or(0); }
double FieldMoney(std::string_view text) { return clientnet::ReadMoney(text).value_or(0); }

std::optional<std::string> AmountOnLeavingQuantity(LeftText quantity, std::string_view unitCost) {
  // The quantity's figures on entry and now are compared inside MoneyOnLeavingQuantity; the unit
  // cost is read once as it stands.
  const clientnet::LeftQuantity left{FieldQuantity(quantity.onEntry), FieldQuantity(quantity.now)};
  return Shown(clientnet::MoneyOnLeavingQuantity(left, FieldMoney(unitCost)));
}

std::optional<std::string> AmountOnLeavingUnitCost(LeftText unitCost, std::string_view quantity) {
  return Shown(clientnet::MoneyOnLeavingPrice(FieldQuantity(quantity), MoneyLeft(unitCost)));
}

std::optional<std::string> UnitCostOnLeavingAmount(LeftText amount, std::string_view quantity) {
  return Shown(clientnet::PriceOnLeavingMoney(FieldQuantity(quantity), MoneyLeft(amount)));
}

std::optional<std::string> AmountOnLeavingAmount(LeftText amount) {
  const clientnet::LeftFigure left = MoneyLeft(amount);
  // A changed figure is rewritten to two decimals, for example "3.5" left after typing becomes
  // "3.50".
  if (!left.Changed()) return std::nullopt;
  return clientnet::MoneyText(left.now);
}

}  // namespace velk::opening
