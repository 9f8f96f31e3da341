// The money of part of a quantity, the one rule every client uses when a quantity leaves
// something held at a value (goods in stock, goods consigned or in transit, a fixed asset, a
// receivable item): its share of the value, worked out in whole cents and rounded once, half
// away from zero as every amount the clients show (platform/text/number.h's ToCents); the
// whole quantity takes the whole value. A price per piece is never in between: multiplied
// back by the quantity, a unit cost already rounded to cents gains or loses up to half a cent
// a piece, and the last piece out would leave a value with no quantity behind.
//
//   ShareOfCents(2200000, 150, 30)   -> 440000  (30 of 150 worth 22,000.00: 4,400.00)
//   ShareOfCents(1760000, 120, 120)  -> 1760000 (the rest takes the rest)
//
// What costs a quantity at a typed or shown price (no value held behind it) is
// MoneyAtUnitCost: the product rounded once.
#pragma once

#include <cstdint>

namespace velk::clientnet {

// cents x part / whole, rounded once half away from zero (text::MultiplyDivideCents); cents
// itself when part is whole, 0 when whole is 0 (nothing held to take a part of). Saturates
// at the int64 range.
std::int64_t ShareOfCents(std::int64_t cents, std::int64_t whole, std::int64_t part);
// The same of an amount (read in whole cents); exactly `money` when part is whole.
double ShareOfMoney(double money, std::int64_t whole, std::int64_t part);
// quantity x unitCost rounded once to the cent.
double MoneyAtUnitCost(double unitCost, std::int64_t quantity);

}  // namespace velk::clientnet
