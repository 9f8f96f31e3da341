// Money as the clients read it from answers and show it.
//
// Answers carry money as "%-.2f" text in fields of a fixed width. A sum too wide for its
// field arrives cut ("-1234567890.12" in a 14-byte field as "-1234567890.1", 123456789012.34
// as "123456789012."): the text is then some other amount. Such a text has lost its ".dd"
// ending, so it is recognised and read as kMoneyOverflow, never as a number; sums that
// include it stay kMoneyOverflow, and MoneyText shows it as "######".
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace velk::clientnet {

inline constexpr double kMoneyOverflow = std::numeric_limits<double>::quiet_NaN();
inline constexpr const char* kMoneyOverflowText = "######";

bool IsMoneyOverflow(double money);
// The amount of an answer's money field (its bytes up to the first zero): 0 when empty,
// kMoneyOverflow when it does not end in '.' and two digits.
double MoneyOfField(std::string_view text);
// The text a client shows for an amount: "%.2f" of the whole cents, never "-0.00";
// "######" for kMoneyOverflow (or any value that is not a finite number).
std::string MoneyText(double money);

}  // namespace velk::clientnet
