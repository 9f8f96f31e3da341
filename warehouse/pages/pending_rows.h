// What a pending-bill page shows of its rows, without widgets: the cells of a line in the
// page's layout, the type cell's text colour, red negatives, the row backgrounds, the tab
// texts, and the rows a double-click hands to the verification dialog.
//
// Cells: the row id as bill number "-" row number, the storage area, the type text (empty for
// any other value), party, person in charge, ... as pending_page_kinds.h lists them; the
// unit price of a trade row is money / quantity ("%.2f", empty for quantity 0), the money
// stays the server's text.
// A double-click hands over the whole bill — every line around the one hit whose bill number
// (the first 11 characters of the row id) is the same — or, in "单行审核模式", that line alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "billcommon/bill_list_cells.h"
#include "clientnet/bill_requests.h"
#include "platform/ui/colors.h"
#include "warehouse/pages/pending_page_kinds.h"

namespace velk::warehouse {

using clientnet::_SAS_BILLROWREC;

// "24030400001-002" from "24030400001002".
std::string ShownBillId(const std::string& rowId);

std::vector<std::string> PendingCells(const PendingPageKind& kind, const _SAS_BILLROWREC& row);
// The text colour of the type cell (column 2); none when the row's value is none of the
// page's and the page does not mark other types.
std::optional<ui::COLORREF> TypeCellColour(const PendingPageKind& kind, const _SAS_BILLROWREC& row);
// The columns shown red: a negative quantity; on the trade pages a negative money as well.
std::vector<int> RedPendingColumns(const PendingPageKind& kind, const _SAS_BILLROWREC& row);
ui::COLORREF PendingBackground(const PendingPageKind& kind, int line);
// A line as the list shows it: its cells, the type cell's colour, then the red columns.
billcommon::RowCells PendingRowCells(const PendingPageKind& kind, const _SAS_BILLROWREC& row);

// The tab text, the sheet's and the page's: "待核购入[3]"; "待核购入[?]" when there is no
// count (it failed): "[-1]" or "[0]" would pass for a number of rows, and the caption alone
// for a tab never counted.
std::string TabText(const PendingPageKind& kind, std::optional<int> count);

// The lines a double-click on `line` hands over, in list order; none when `line` is no line.
std::vector<int> LinesToVerify(const std::vector<_SAS_BILLROWREC>& rows, int line, bool singleRow);

}  // namespace velk::warehouse
