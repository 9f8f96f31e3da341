// What the rows of one bill show where a bill is composed or checked (the bill editors'
// rows list, the verification dialogs' details), without widgets, and their money total.
// Both lists lay a row out alike; each takes its background from its kind's shades
// (business_colors.h).
//
// Cells: storage area, goods name, model, unit, then
//   trade   quantity "%-d", unit price (money / quantity; empty for quantity 0), the money
//           text as it stands, remark
//   others  the quantity "%-d" in the "in" column for action 1, in the "out" column for
//           action 2 (in neither for any other action), remark
// A negative quantity is red (both quantity columns of the seven-column lists), and so is a
// negative money of a trade row; never the unit price. A money text that is no amount (cut
// by the server) shows "######" as its unit price and spoils the total.
#pragma once

#include <string>
#include <vector>

#include "billcommon/bill_list_cells.h"
#include "clientnet/bill_requests.h"
#include "clientnet/cent_sum.h"

namespace velk::billcommon {

using clientnet::_SAS_BILLROWREC;

// The texts and the red columns of the row.
RowCells BillRowCells(const _SAS_BILLROWREC& row, bool trade);
// The sum of the rows' money, in cents.
clientnet::CentSum BillMoneyTotal(const std::vector<_SAS_BILLROWREC>& rows);

}  // namespace velk::billcommon
