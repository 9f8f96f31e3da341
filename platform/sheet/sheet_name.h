// A worksheet's name from a caption, within the spreadsheet program's rules for names:
// at most 31 characters (counted as UTF-16 units, as the program counts them), none of
// []:*?/\ (each becomes "_"), no apostrophe at either end (dropped), never empty ("Sheet1").
#pragma once

#include <string>

namespace velk::sheet {

inline constexpr int kMaxSheetNameUnits = 31;

std::string SheetNameOf(const std::string& caption);  // UTF-8 in and out

}  // namespace velk::sheet
