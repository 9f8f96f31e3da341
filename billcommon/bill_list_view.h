// The report lists of the bill pages: set up from a column table (grid lines, full-row
// selection, rows 23 pixels high) and filled row by row from the cells of bill_list_cells.h,
// every cell of a row on the row's background colour. The rows of one bill (the bill
// editors' rows, a verification dialog's details) fill their lists the same way, with the
// cells of bill_row_cells.h.
#pragma once

#include <vector>

#include "billcommon/bill_list_cells.h"
#include "billcommon/bill_row_cells.h"
#include "clientnet/business_colors.h"
#include "platform/ui/colors.h"
#include "platform/ui/list_column.h"

namespace velk::clientui {
class CListCtrlEx;
}

namespace velk::billcommon {

inline constexpr int kBillListRowHeight = 23;

clientui::CListCtrlEx* MakeBillList(int id, const std::vector<ui::ListColumn>& columns);
// Appends the row with its texts, its text colours and the background in every column.
void AppendBillListRow(clientui::CListCtrlEx* list, const RowCells& cells, ui::COLORREF background);
// Appends the rows of one bill, row i on shades[i % 3].
void AppendBillRows(clientui::CListCtrlEx* list, const std::vector<_SAS_BILLROWREC>& rows, bool trade,
                    const clientnet::RowShades& shades);

}  // namespace velk::billcommon
