// Reads a written .xlsx back for tests, cell by cell, so a test can check what a user would
// find in the spreadsheet program: unpacks the file with the unzip program, then reads the
// workbook's sheet names, the first sheet's cells (shared strings resolved), which cells
// are bold and the column widths.
//
// Only what the sheet writer produces is understood: no rich text runs beyond joining them,
// no dates, no merged cells. A cell that holds a number, a boolean or a formula is read
// with isString false, so a test sees that a text was not kept as text; a formula's text
// begins with "=", a number's is its stored value ("1234.5"), shown in its numberFormat.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace velk::sheet::testing {

struct ReadCell {
  std::string text;       // a string's text; a number's or formula's source as stored
  bool isString = false;  // a shared or inline string (t="s" or t="inlineStr")
  bool bold = false;
  std::string numberFormat = "General";  // the cell's number format code ("0.00")
};

struct XlsxReadBack {
  std::string error;  // empty when the file was read
  std::vector<std::string> sheetNames;
  std::map<std::string, ReadCell> cells;  // the first sheet's, by reference ("A1")
  std::map<int, double> widths;           // column (0 = A) -> stored width, in characters

  bool ok() const { return error.empty(); }
  // "" when the cell is absent (the writer leaves an empty text's cell out).
  std::string Text(const std::string& ref) const;
  // The texts of sheet row `row` (1-based), columns A and on.
  std::vector<std::string> Row(int row, int columns) const;
  int LastRow() const;                 // the last row holding a cell, 0 when none
  int ColumnPixels(int column) const;  // the width back in pixels, -1 when none is set
};

XlsxReadBack ReadXlsx(const std::string& path);

// "A1" style reference of a 1-based row and a 0-based column.
std::string CellRef(int row, int column);

}  // namespace velk::sheet::testing
