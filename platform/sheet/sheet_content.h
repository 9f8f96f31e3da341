// What one spreadsheet export holds: the layout, the sheet's name, the heading cells and the
// report list as it is shown (column captions and widths, every row's texts). Texts are
// UTF-8. The platform layer knows nothing of the reports: callers hand over what their list
// shows, and the layout fixes only where it goes.
//
// A layout says how many list columns it takes, whether it has the F1 heading cell beside
// A1, and the name of the file made. A report that exports declares its own where it lives,
// as wide as its list (LayoutOfTable).
// Row 1 holds the heading, row 2 the list's column captions in bold, list row i goes to sheet
// row i + 3 from column A (a totals row is just the list's last row). A column of figures
// (quantities, money) is kept as numbers, so that the spreadsheet can add it up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk::sheet {

struct SheetLayout {
  int columns = 0;
  bool hasF1 = false;
  std::string_view fileName;  // "Sheet.xlsx": what the made file is called, in its own folder

  bool operator==(const SheetLayout&) const = default;
};

struct SheetHeading {
  std::string a1;
  std::string f1;  // only in a layout that has it; must stay empty in the others
};

// What a list column holds: texts (names, numbers of bills, units) or figures (quantities
// and money, the columns a report aligns to the right).
enum class ColumnKind { Text, Figures };

struct SheetColumn {
  std::string caption;
  int widthPx = 0;  // the list column's width in pixels
  ColumnKind kind = ColumnKind::Text;
};

struct SheetTable {
  std::vector<SheetColumn> columns;
  std::vector<std::vector<std::string>> rows;  // each as wide as `columns`
};

// The layout of a report whose sheet columns are its list's: as wide as the table taken from
// the list, so a column the list gains is exported too, never a reason to refuse the file.
inline SheetLayout LayoutOfTable(const SheetTable& table, bool hasF1, std::string_view fileName) {
  return {.columns = static_cast<int>(table.columns.size()), .hasF1 = hasF1, .fileName = fileName};
}

struct SheetContent {
  SheetLayout layout;
  std::string caption;  // the dialog's or page's caption; names the sheet
  SheetHeading heading;
  SheetTable table;
};

}  // namespace velk::sheet
