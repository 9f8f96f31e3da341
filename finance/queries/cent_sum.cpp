// See cent_sum.h.
#include "finance/queries/cent_sum.h"

#include "clientnet/money_text.h"

namespace velk::finance {

// Formats report-box money: both FigureText overloads right-align their text to 13 characters
// through PadLeft.
std::string FigureText(const CentSum& sum) { return PadLeft(sum.Text(), 13); }

std::string FigureText(double money) { return PadLeft(clientnet::MoneyText(money), 13); }

std::string PadLeft(const std::string& text, std::size_t width) {
  // For example, "1200.00" (7 characters) gets 6 leading spaces; a text of 13 or more characters
  // comes back unchanged, never cut.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace velk::finance
