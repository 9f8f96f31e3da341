// Money as the clients read it, show it and divide it: the one reader of money text, the one
// formatter and the unit price. Sums are CentSum (cent_sum.h); quantities quantity_text.h.
//
// An amount is written "[-]digits[.digits]": an optional minus sign, at least one digit, at
// most two decimals, nothing else (white space around it does not count). Read in whole cents, never
// through a floating-point parse, so a text means exactly the cents it shows.
//
// Answers carry money as "%-.2f" text in fields of a fixed width. A sum too wide for its
// field arrives cut ("-1234567890.12" in a 14-byte field as "-1234567890.1", 123456789012.34
// as "123456789012."): the text is then some other amount. Such a text has lost its ".dd"
// ending, so it is recognised and read as kMoneyOverflow, never as a number; sums that
// include it stay kMoneyOverflow, and MoneyText shows it as "######".
//
// What a user types is read by ReadMoney: a text that is not wholly an amount ("1e5",
// "1,000", "12abc", "1.234") is no amount, never the number at its start.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace velk::clientnet {

inline constexpr double kMoneyOverflow = std::numeric_limits<double>::quiet_NaN();
inline constexpr const char* kMoneyOverflowText = "######";

bool IsMoneyOverflow(double money);

// The amount of a typed money text; 0 for an empty text; nothing when the text is not wholly
// an amount (or has more than thirteen digits before the point).
std::optional<double> ReadMoney(std::string_view text);
// The amount of an answer's money field (its bytes up to the first zero) or of a money text a
// client wrote: 0 when empty, kMoneyOverflow when it is not an amount with exactly two
// decimals.
double MoneyOfField(std::string_view text);
// Whether an amount is below zero in whole cents; an overflow is not.
bool IsNegativeMoney(double money);

// The text a client shows for an amount: "%.2f" of the whole cents, never "-0.00";
// "######" for kMoneyOverflow (or any value that is not a finite number).
std::string MoneyText(double money);
// The unit price of `quantity` pieces worth `money`: MoneyText of money / quantity divided in
// whole cents and rounded once (text::DivideMoney); empty for a quantity of 0, which has no
// unit price.
std::string UnitPriceText(double money, long long quantity);

}  // namespace velk::clientnet
