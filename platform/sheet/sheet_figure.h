// The number a figure column's cell shows, read the way the reports write figures: an
// optional "-", digits without leading zeros, and for money a "." with the cents ("14",
// "-3", "1234.50"). Anything else ("", "【合  计】", "1e5", "0012", " 5", "=1+1") is no
// figure and stays the text it is. Read without the locale.
#pragma once

#include <optional>
#include <string_view>

namespace velk::sheet {

struct SheetFigure {
  double value = 0;
  bool money = false;  // written with a fraction: shown with two decimals
};

std::optional<SheetFigure> FigureOf(std::string_view text);

}  // namespace velk::sheet
