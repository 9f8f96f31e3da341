// Whether a typed figure is written as a number at all, apart from how large it is. A text
// that is not ("1,000", "1e5", "12abc", "1.5" pieces, "7.125" of money) gets one message
// wherever it was typed, saying what is wrong with it; the fields' own messages (zero, above
// what is open, out of range) are left for figures that are numbers. An empty field is no
// wrong format: it reads 0, which the fields' zero checks answer.
//
//   an amount    "[-]digits[.digits]": at least one digit, at most two decimals
//   a quantity   "[-]digits"
// The grammar is the readers' own (figure_grammar.h). White space around the text does not
// count, as for the readers (money_text.h, quantity_text.h), which also refuse what is too
// large for a field.
#pragma once

#include <string_view>

namespace velk::clientnet {

inline constexpr const char* kNotAnAmountText = "金额格式不正确！";
inline constexpr const char* kNotAQuantityText = "数量格式不正确！";

// nullptr when the text is written as an amount (or empty), else kNotAnAmountText.
const char* AmountFormatRefusal(std::string_view typed);
// nullptr when the text is written as a whole quantity (or empty), else kNotAQuantityText.
const char* QuantityFormatRefusal(std::string_view typed);
// The message for a typed text that ReadMoney did not read: kNotAnAmountText, or for an
// amount too large for any field kMoneyOutOfRangeText (request_call.h).
const char* UnreadAmountRefusal(std::string_view typed);
// nullptr when ReadMoney reads the text (an empty text reads 0), else UnreadAmountRefusal's
// message: the one check for a field whose zero or range checks would otherwise read a text
// it cannot read as 0.
const char* TypedAmountRefusal(std::string_view typed);

}  // namespace velk::clientnet
