// How a figure is written, the one grammar behind every reader of typed and answered figures:
// money (money_text.h), quantities (quantity_text.h) and the format check that tells a user
// a text is no number at all (figure_format.h). Keeping it in one place means a text the
// format check lets through is one the readers read, unless only its size is wrong.
//
//   an amount        "[-]digits[.digits]": at least one digit in all, at most two decimals
//   a whole number   "[-]digits"
//
// Nothing else belongs to a figure: no white space (the callers trim what they take from a
// field), no thousands separator, no exponent, no "+". How many digits fit is the reader's
// concern, not the grammar's.
#pragma once

#include <optional>
#include <string_view>

namespace velk::clientnet {

// The pieces of a figure, viewing the text they were split from.
struct FigureDigits {
  bool negative = false;
  std::string_view whole;     // before the point; may be empty (".5")
  std::string_view decimals;  // after the point; empty without one or for "7."
};

// The text split as an amount; nothing when it is not written as one.
std::optional<FigureDigits> SplitAmount(std::string_view text);
// The text split as a whole number (decimals always empty); nothing when it is not one.
std::optional<FigureDigits> SplitWholeNumber(std::string_view text);

}  // namespace velk::clientnet
