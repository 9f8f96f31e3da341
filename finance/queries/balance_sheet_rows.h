// The balance sheet as of one date, built from the ledger lines of request 50591 (each
// line's closing balance, debit positive): three lists of fixed rows, each ending with its
// total.
//
//   assets             现金 1001 .. 固定资产 1601 as they stand, "资产合计："
//   liabilities        融资借款 2001 .. 其他应付款 2241 turned (a credit balance shows
//                      positive), "负债合计："
//   owners' equity     实收资本 4001 turned; 本年利润 = the current-profit ledger with the
//                      revenue and cost of the operating and goods-sales sub-accounts and the
//                      other income and expense ledgers, turned; 在途利润 = the revenue and
//                      cost of the two in-transit sub-accounts, turned; 利润分配 4104 turned;
//                      "所有者权益合计："
//
// A ledger (or sub-account) is looked up as the first line with its ledger and sub-account
// (0: the ledger's own line); none counts as a zero balance. Every figure and total is
// worked out in whole cents and written "%-.2f" (never "-0.00"); a balance the answer could
// not hold shows "######", and so does every total it enters.
#pragma once

#include <vector>

#include "clientnet/finsheet_requests.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

// The first line with that ledger and sub-account; a blank line (closing balance 0) when
// there is none.
clientnet::_FINSHEETLINE FindSheetLine(const std::vector<clientnet::_FINSHEETLINE>& lines, int ledgerId, int subId);

struct BalanceSheetRows {
  std::vector<ReportRow> assets;       // 10 rows: caption, amount
  std::vector<ReportRow> liabilities;  // 5 rows
  std::vector<ReportRow> equity;       // 5 rows
};

BalanceSheetRows BalanceSheetOf(const std::vector<clientnet::_FINSHEETLINE>& lines);

// Column 0 "资产" (assets) or "负债" (the two other lists) 220 left, column 1 "金额" 74 right.
ReportColumns AssetColumns();
ReportColumns LiabilityColumns();

}  // namespace velk::finance
