// The cost cells of the goods voucher dialogs' lists, without widgets: what the unit cost
// beside a booked cost shows, and whether Enter in a cell's editor changes the line.
//
// A line books a cost in cents (its share of a stock, a typed amount); the unit cost beside
// it is that cost over the quantity. Where the cost does not divide into cents (6.67 for 2
// pieces) no unit cost in cents gives it back: 3.34 would read as 6.68, and is the figure
// the editor opens on, so Enter on it would book 6.68. Such a unit cost is left empty, the
// booked cost beside it saying what the line costs. Three decimals would not do: 1.00 for 30
// pieces shows 0.033, which reads as 0.99, and the editor takes two decimals only.
//
// An editor opens on the cell's text. Enter on the text as it opened, or on the same amount
// written otherwise ("440" for "440.00"), changes nothing: a rounded unit cost confirmed
// unchanged used to book quantity x that figure (3 pieces of 440.00 became 440.01).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velk::finance {

// "%-.2f" of booked / quantity when that is a whole number of cents; empty when it is not or
// the quantity is 0; clientnet's overflow mark for a cost that is no amount.
std::string UnitCostText(double booked, std::int64_t quantity);

// Whether the editor's text, confirmed, changes the cell that showed `shown`: the same text,
// or the same amount in cents (both non-empty), does not.
bool EditChangesCell(std::string_view shown, std::string_view typed);

}  // namespace velk::finance
