// What a verification dialog shows of a bill, without widgets: the header taken from the
// bill's first row, one details line per row (cells, red columns, background), and the
// money total of a trade bill.
//
// Details cells: storage area, goods name, model, unit, then
//   trade   quantity "%-d", unit price (money / quantity, "%.2f"; empty for quantity 0),
//           the money text as received, remark
//   others  the quantity "%-d" in the "in" column for action 1, in the "out" column for
//           action 2 (in neither for any other action), remark
// A negative quantity is red (both quantity columns of the seven-column dialogs), and so is
// a negative money of a trade row. Backgrounds cycle first colour, second colour, white.
// The total is summed in cents; a money text cut by the server ("######") spoils it.
#pragma once

#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "platform/ui/colors.h"
#include "warehouse/verify/verify_bill_kinds.h"

namespace velk::warehouse {

using clientnet::_SAS_BILLROWREC;

struct VerifyHead {
  std::string maker;
  int makerStyle = 0;
  std::string relation;
  std::string person;  // the member in charge
  int personStyle = 0;
  std::string summary;
};

VerifyHead HeadOf(const _SAS_BILLROWREC& first);

std::vector<std::string> DetailCells(const VerifyBillKind& kind, const _SAS_BILLROWREC& row);
std::vector<int> RedDetailColumns(const VerifyBillKind& kind, const _SAS_BILLROWREC& row);
ui::COLORREF DetailBackground(const VerifyBillKind& kind, int line);

// "%.2f" of money / quantity, never "-0.00"; empty for a quantity of 0.
std::string UnitPriceText(int quantity, const std::string& money);
// The sum of the rows' money, "%.2f" from cents.
std::string MoneyTotalText(const std::vector<_SAS_BILLROWREC>& rows);

// The row ids of the rows, in order.
std::vector<std::string> RowIdsOf(const std::vector<_SAS_BILLROWREC>& rows);

}  // namespace velk::warehouse
