// See price_and_money.h.
#include "clientnet/price_and_money.h"

#include "platform/text/number.h"

namespace velk::clientnet {

// The two values are compared in whole cents, so a double that differs only below a cent has not
// changed.
bool LeftFigure::Changed() const { return text::ToCents(onEntry) != text::ToCents(now); }

std::optional<double> MoneyOnLeavingQuantity(LeftQuantity quantity, double price) {
  if (!quantity.Changed()) return std::nullopt;
  // The product is left unrounded.
  return static_cast<double>(quantity.now) * price;
}

std::optional<double> MoneyOnLeavingPrice(std::int64_t quantity, LeftFigure price) {
  if (!price.Changed()) return std::nullopt;
  return static_cast<double>(quantity) * price.now;
}

std::optional<double> PriceOnLeavingMoney(std::int64_t quantity, LeftFigure money) {
  // A quantity of 0 has no price to give, so the division by it is never reached.
  if (!money.Changed() || quantity == 0) return std::nullopt;
  return text::DivideMoney(money.now, quantity);
}

}  // namespace velk::clientnet
