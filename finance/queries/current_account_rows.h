// A business partner's current accounts as the partner views show them.
//
// Partner finance query (one partner): one row per current-account ledger with "加" and
// the debit-side balance or "减" and the credit-side balance turned positive, each in 13
// characters ("加      1200.00"); a ledger whose request found nothing shows an empty cell.
// Then "往来帐合计": the plain sum of the signed balances, "%-.2f". The total is made of all
// seven balances or of none: when a request failed it stays empty.
//
// Current-account statistics (many partners): the partner's name, the debit-side balances as
// they come, the credit-side ones turned, and the plain sum of the seven signed balances.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "finance/queries/ledger_sides.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

// What request 50583 answered for one ledger.
struct LedgerBalanceAnswer {
  int status = -1;      // negative: failed; 0 nothing found; above 0 found
  double closeSum = 0;  // the signed balance, debit positive
};

// Rows 0 to 6 (ledger text, value) and row 7 (the total).
std::vector<ReportRow> PartnerBalanceRows(const std::array<LedgerBalanceAnswer, kCurrentAccountLedgers>& answers);
// The row of the total.
inline constexpr int kTotalRow = kCurrentAccountLedgers;

// "往来单位" 180 L, the seven ledger texts 80 R, "往来帐合计" 80 R.
ReportColumns CurrentAccountStatColumns();
ReportRow CurrentAccountStatRow(const clientnet::_BSRLBALANCE_ITEM& balances);
// The column of the total; columns 1 to 7 are the ledgers in table order.
inline constexpr int kTotalColumn = kCurrentAccountLedgers + 1;

}  // namespace velk::finance
