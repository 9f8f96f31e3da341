// The report lists of the bill pages: set up from a column table (grid lines, full-row
// selection, rows 23 pixels high) and filled row by row from the cells of bill_list_cells.h,
// every cell of a row on the row's background colour.
#pragma once

#include <vector>

#include "platform/ui/list_column.h"
#include "bills/pages/bill_list_cells.h"
#include "platform/ui/colors.h"

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::bills {

inline constexpr int kBillListRowHeight = 23;

clientui::CListCtrlEx* MakeBillList(int id, const std::vector<ui::ListColumn>& columns);
// Appends the row with its texts, its text colours and the background in every column.
void AppendBillListRow(clientui::CListCtrlEx* list, const RowCells& cells, ui::COLORREF background);

}  // namespace velk::bills
