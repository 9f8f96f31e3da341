// A unit price and the money of a quantity at it, kept together in fields the user leaves in
// turn (the trade bill editors' 单价 and 金额, the fixed-asset purchase's 单价 and 购置金额, the
// opening dialogs' quantity, unit cost and amount), without widgets.
//
// Leaving one field computes another only when the figure left was changed there. The
// price shown is often the money's quotient rounded to the cent (money 10.00 for 3 shows
// 3.33): computed back from it, a field the focus only passed through would turn the money
// the user typed into another (9.99; 9999 at 1,234,567.89 into 1,234,576.53).
#pragma once

#include <cstdint>
#include <optional>

namespace velk::clientnet {

// A figure field as the focus left it: the value it held when the focus came in, and now.
struct LeftFigure {
  double onEntry = 0;
  double now = 0;
  // Changed there: another amount in cents.
  bool Changed() const;
};

// A quantity field as the focus left it.
struct LeftQuantity {
  std::int64_t onEntry = 0;
  std::int64_t now = 0;
  bool Changed() const { return onEntry != now; }
};

// quantity x price when the quantity was changed; nothing (the money stays) otherwise.
std::optional<double> MoneyOnLeavingQuantity(LeftQuantity quantity, double price);
// quantity x price when the price was changed; nothing (the money stays) otherwise.
std::optional<double> MoneyOnLeavingPrice(std::int64_t quantity, LeftFigure price);
// money / quantity, divided in whole cents and rounded once (text::DivideMoney), when the
// money was changed and the quantity is not 0; nothing (the price stays) otherwise.
std::optional<double> PriceOnLeavingMoney(std::int64_t quantity, LeftFigure money);

}  // namespace velk::clientnet
