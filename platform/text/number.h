// Locale-free numbers, exactly as C's printf/atoi/atof in the "C" locale. Qt sets the
// process locale from the environment; nothing here may depend on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velk::text {

std::string FormatInt(long long v);  // "%-d"
std::string FormatMoney(double v);   // "%-.2f"

// atoi/atol semantics: leading white space, optional sign, digits; anything else stops.
// A text without digits is 0. Saturates instead of overflowing.
long long ParseInt(std::string_view s);
// atof semantics for plain decimal text ("-12.5", " 3", ".5"); a text without a number is 0.
double ParseDouble(std::string_view s);

// Money is held as double but compared and summed in whole cents.
// Rounded half away from zero; sound for every double: an amount below a thousandth is 0,
// one beyond the int64 range saturates, and a value that is no number is 0.
std::int64_t ToCents(double money);
double FromCents(std::int64_t cents);
double RoundToCents(double money);

// A share of money: whole cents divided in whole numbers and rounded once, half away from
// zero as ToCents rounds (a reversal's -0.015 is -0.02, as its original's 0.015 is 0.02).
// Never through a double quotient: 8,485.71 / 6 is 1,414.2849999999999 in binary, which
// rounds to 1,414.28 where the half cent says 1,414.29.
//
//   DivideCents(848571, 6)            -> 141429  (1,414.285 -> 1,414.29)
//   DivideCents(-3, 2)                -> -2
//   MultiplyDivideCents(10000, 2, 3)  -> 6667    (2 of 3 pieces worth 100.00)
//
// A divisor of 0 has no share: 0. The product is held exact (128 bits); a quotient beyond
// the int64 range saturates.
std::int64_t DivideCents(std::int64_t cents, std::int64_t divisor);
// cents x times / divisor, with the same one rounding.
std::int64_t MultiplyDivideCents(std::int64_t cents, std::int64_t times, std::int64_t divisor);
// DivideCents of an amount read in whole cents, given back as money.
double DivideMoney(double money, std::int64_t divisor);

// True when the amount, rounded to cents, written as "%-.2f" fits a field of `width` bytes
// with its terminator. What does not (and what is no finite number) is no amount a client can
// have typed into that field: refused, never cut, and never summed.
bool FitsMoneyField(double money, std::size_t width);

// True when s is exactly n ASCII digits.
bool IsDigits(std::string_view s, std::size_t n);

}  // namespace velk::text
