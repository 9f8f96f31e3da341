// Money the query dialogs add up and show: clientnet's CentSum (whole cents, "######" once a
// term was no amount), and the right-aligned figure texts of the report boxes.
//
//   CentSum total;
//   for (const auto& row : rows) total.Add(row.CloseSum);
//   box = FigureText(total);        // "%13.2f": right-aligned in 13 characters
#pragma once

#include <cstddef>
#include <string>

#include "clientnet/cent_sum.h"

namespace velk::finance {

using clientnet::CentSum;

// "%13.2f" of a sum or an amount (money_text's rules: never "-0.00", "######" for no amount).
std::string FigureText(const CentSum& sum);
std::string FigureText(double money);
// Right-aligns a text in `width` characters (texts here are ASCII).
std::string PadLeft(const std::string& text, std::size_t width);

}  // namespace velk::finance
