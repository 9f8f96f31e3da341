// The quantity and money fields of the opening dialogs, without widgets: what a field keeps
// of a typed text, how a text reads as a number, and the amount and unit cost that follow
// from each other when a field is left.
//
// Typing: a quantity keeps its digits and a minus sign in the first position; a money field
// keeps its digits, its first decimal point and a minus sign in the first position. Reading:
// an empty or non-numeric text reads 0; money is rounded to cents (the sums and checks are
// in cents). The amount follows from unit cost x quantity when the quantity or the unit cost
// is left, the unit cost from amount / quantity when the amount is left (not with quantity
// 0). Results are "%-.2f" texts, as wide as they come: a field never cuts a computed
// amount, the request refuses one that does not fit its wire field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velk::opening {

std::string FilterQuantityText(std::string_view typed);
std::string FilterMoneyText(std::string_view typed);

int QuantityOf(std::string_view text);
double MoneyOf(std::string_view text);
std::int64_t CentsOf(std::string_view text);

// "%-.2f" of the money, never "-0.00"; "######" for a money that did not fit its answer field.
std::string MoneyField(double money);
// "%-.2f" of unit cost x quantity.
std::string AmountText(std::string_view unitCost, std::string_view quantity);
// "%-.2f" of amount / quantity; nothing when the quantity reads 0.
std::optional<std::string> UnitCostText(std::string_view amount, std::string_view quantity);
// The unit price a list shows for a stored row: "%-.2f" of money / quantity; empty for a
// quantity of 0, which has none.
std::string UnitPriceText(double money, int quantity);

}  // namespace velk::opening
