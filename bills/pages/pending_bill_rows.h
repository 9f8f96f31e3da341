// The pending-bill pages' list without widgets: the columns of a page and the cells of one
// pending row, by the page's entry in the table (pending_page_kinds.h).
//
// Columns: "单据临时编号", the storage area (column 1), "业务类别", the party (pages with a
// relation), "业务负责", goods name, model, unit, "数量", on the trade pages "单价", "金额" and
// "预计付款方式", then "摘要说明", "备注", "制单", "制单时间". Column 0 shows the row id as the
// 11-character bill number, "-" and the row number.
// Colours: the category by the page's rule; the quantity red when negative; on the trade
// pages the money red when below 0.
#pragma once

#include <vector>

#include "billcommon/bill_list_cells.h"
#include "bills/pages/pending_page_kinds.h"
#include "clientnet/bill_requests.h"
#include "platform/ui/list_column.h"

namespace velk::bills {

// The characters of a pending row id that are the bill number.
inline constexpr std::size_t kPendingBillNumberChars = 11;

std::vector<ui::ListColumn> PendingColumns(const PendingPageKind& page);
billcommon::RowCells PendingRowCells(const PendingPageKind& page, const clientnet::_SAS_BILLROWREC& row);

}  // namespace velk::bills
