// The quantity and money fields of the opening dialogs, without widgets: what a field keeps
// of a typed text, how a text reads as a number, and the amount and unit cost that follow
// from each other when a field is left.
//
// Typing: a quantity keeps its digits and a minus sign in the first position; a money field
// keeps its digits up to two decimals, its first decimal point and a minus sign in the first
// position. A field takes only an edit its filter keeps whole (ledger_dlg_parts.h). Reading
// is clientnet's (money_text.h, quantity_text.h): a text that is not wholly a number counts
// as 0, which the dialogs' zero checks refuse. The amount follows from unit cost x quantity
// when the quantity or the unit cost is left changed, the unit cost from amount / quantity
// when the amount is left changed (not with quantity 0); a field the focus only passed
// through changes nothing (clientnet/price_and_money.h). Results are "%-.2f" texts, as wide
// as they come: a field never cuts a computed amount, the request refuses one that does not
// fit its wire field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velk::opening {

std::string FilterQuantityText(std::string_view typed);
std::string FilterMoneyText(std::string_view typed);

// What a field's text counts as: its quantity or amount, 0 when it is not wholly one.
int FieldQuantity(std::string_view text);
double FieldMoney(std::string_view text);

// A field's text when the focus came in, and as the focus leaves it.
struct LeftText {
  std::string_view onEntry;
  std::string_view now;
};

// "%-.2f" of unit cost x quantity when the quantity or the unit cost left reads another
// figure than it did on entry; nothing (the amount stays) otherwise.
std::optional<std::string> AmountOnLeavingQuantity(LeftText quantity, std::string_view unitCost);
std::optional<std::string> AmountOnLeavingUnitCost(LeftText unitCost, std::string_view quantity);
// "%-.2f" of amount / quantity when the amount left reads another figure than it did on
// entry and the quantity does not read 0; nothing (the unit cost stays) otherwise.
std::optional<std::string> UnitCostOnLeavingAmount(LeftText amount, std::string_view quantity);
// The amount left rewritten "%-.2f" when it reads another figure than it did on entry;
// nothing otherwise, so that an amount too wide to show ("######") is not read as 0.
std::optional<std::string> AmountOnLeavingAmount(LeftText amount);

}  // namespace velk::opening
