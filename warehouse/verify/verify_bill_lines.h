// What a verification dialog shows of a bill, without widgets: the header taken from the
// bill's first row and the row ids.
//
// Its details lines are every bill's rows (billcommon/bill_row_cells.h): the trade dialogs
// with quantity, unit price and money, the others with an "in" and an "out" quantity column,
// on the kind's row colours. The total is billcommon's BillMoneyTotal (a money text cut by the
// server spoils it: "######").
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

// The row ids of the rows, in order.
std::vector<std::string> RowIdsOf(const std::vector<_SAS_BILLROWREC>& rows);

}  // namespace velk::warehouse
