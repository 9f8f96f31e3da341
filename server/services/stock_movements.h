// What verifying one bill row moves, by business type and action type (A is the row's
// quantity; a red-ink row carries a negated quantity and so moves the same columns back):
//
//   type                       InvtSheet                              ConsignSheet
//   1 purchase                 Purchasing + A                         -
//   2 sales                    Selling + A                            -
//   3 split/merge              in: Merging + A, else Spliting + A     -
//   4 gain/loss                in: Gain + A, else Lost + A            -
//   5 consignment in           in: ConsignmentIn + A, else - A        in: DebitIn + A, else CreditIn + A
//   6 consignment out          in: ConsignmentOut - A, else + A       in: DebitOut + A, else CreditOut + A
//   7 consigned-in purchased   Purchasing + A, ConsignmentIn - A      CreditIn + A
//   8 consigned-out sold       Selling + A, ConsignmentOut - A        DebitOut + A
//   9 allocation               in: AllocIn + A, else AllocOut + A     -
//
// Any other type moves nothing (its day row is still written and tested). The movement
// journal (InvtDetail) gets one row per bill row with its own type and action, except 7,
// journalled as (5, out) then (1, in), and 8, as (6, in) then (2, out).
#pragma once

#include <vector>

#include "server/services/stock_sheets.h"

namespace velk::server {

struct StockMovement {
  InvtDeltas invt{};
  bool consigns = false;  // types 5 to 8 also move ConsignSheet
  ConsignDeltas consign{};
};

StockMovement MovementOf(int businessType, int actionType, long long amount);

struct JournalEntry {
  int businessType;
  int actionType;
};
std::vector<JournalEntry> JournalOf(int businessType, int actionType);

}  // namespace velk::server
