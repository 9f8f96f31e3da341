// See figure_format.h.
#include "clientnet/figure_format.h"

#include <string>

#include "clientnet/figure_grammar.h"
#include "clientnet/money_text.h"
#include "clientnet/request_call.h"
#include "platform/text/trim.h"

namespace velk::clientnet {

const char* AmountFormatRefusal(std::string_view typed) {
  // Spaces are trimmed first, so surrounding white space never counts as a wrong format. An
  // all-space text becomes empty and passes.
  const std::string text = text::TrimSpaces(typed);
  return text.empty() || SplitAmount(text) ? nullptr : kNotAnAmountText;
}

const char* QuantityFormatRefusal(std::string_view typed) {
  const std::string text = text::TrimSpaces(typed);
  return text.empty() || SplitWholeNumber(text) ? nullptr : kNotAQuantityText;
}

// A format error takes precedence. Only a text that is written as an amount and still went unread
// counts as out of range. For example, "12abc" gets kNotAnAmountText, while a well-formed figure
// too large for a field gets kMoneyOutOfRangeText.
const char* UnreadAmountRefusal(std::string_view typed) {
  const char* notAnAmount = AmountFormatRefusal(typed);
  return notAnAmount != nullptr ? notAnAmount : kMoneyOutOfRangeText;
}

const char* TypedAmountRefusal(std::string_view typed) {
  return ReadMoney(typed) ? nullptr : UnreadAmountRefusal(typed);
}

}  // namespace velk::clientnet
