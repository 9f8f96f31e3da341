// The cost cells of the goods voucher dialogs' lists, without widgets: what the unit cost
// beside a booked cost shows, and whether Enter in a cell's editor changes the line.
//
// A line books a cost in cents (its share of a stock, a typed amount); the unit cost beside
// it is that cost over the quantity, rounded to the cent as every unit price is (6.67 for 2
// pieces shows 3.34). An empty cell says the system holds no cost for the goods, as the
// lists' labels tell the user, so a known cost never shows as one.
//
// An editor opens on the cell's text. Enter on the text as it opened, or on the same amount
// written otherwise ("440" for "440.00"), changes nothing: a rounded unit cost confirmed
// unchanged used to book quantity x that figure (3 pieces of 440.00 became 440.01, 2 of 6.67
// became 6.68).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velk::finance {

// booked / quantity as clientnet::UnitPriceText shows a unit price: rounded once to the cent,
// half a cent away from zero; empty for a quantity of 0; clientnet's overflow mark for a cost
// that is no amount.
std::string UnitCostText(double booked, std::int64_t quantity);

// Whether the editor's text, confirmed, changes the cell that showed `shown`: the same text,
// or the same amount in cents (both non-empty), does not.
bool EditChangesCell(std::string_view shown, std::string_view typed);

}  // namespace velk::finance
