// The money a voucher dialog's amount field stands for, read from its text.
//
// The text is read as a C decimal number: leading white space, an optional sign, digits with
// an optional decimal point (at least one digit), an optional exponent ("e" or "E", an
// optional sign, digits); whatever follows is ignored. Anything else reads 0, and so do the
// forms a C library would also take but no bookkeeper types: "nan" (it would pass every
// "not zero" check and post), "inf", and hexadecimal ("0x10" reads 0, not 16), as well as
// a number too large for a double. The value is rounded to cents, the only amounts a
// voucher line can carry.
#pragma once

#include <string>
#include <string_view>

namespace velk::finance {

double ReadAmount(std::string_view text);

// The zero check of every Generate, in whole cents.
bool IsZeroAmount(double amount);

// The text the field shows once it loses the focus: "%-.2f" of the amount read, never
// "-0.00".
std::string AmountText(double amount);

}  // namespace velk::finance
