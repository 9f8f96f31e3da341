// What the pending-bill pages and the verified-bill page share in their lists, without
// widgets: a row's cell texts and coloured cells, the shown row number, and the run of list
// rows that make one bill. Money is read and shown by clientnet's money_text.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/colors.h"

namespace velk::billcommon {

// One list row: a text per column and the columns whose text has a colour of its own.
struct RowCells {
  std::vector<std::string> texts;
  std::vector<std::pair<int, ui::COLORREF>> textColors;  // (column, colour), first wins
};

// A row id as the lists show it: the bill number (its first `numberChars` characters), "-",
// then the row number.
std::string ShownRowId(std::string_view rowId, std::size_t numberChars);

// The rows [first, last] of the bill that list row `row` belongs to: the neighbours above and
// below whose ids begin with the same `numberChars` characters. A bill's rows lie together.
std::pair<std::size_t, std::size_t> BillRunOf(const std::vector<std::string>& rowIds, std::size_t row,
                                              std::size_t numberChars);

}  // namespace velk::billcommon
