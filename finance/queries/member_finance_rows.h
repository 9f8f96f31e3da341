// An enterprise member's finance figures as the member finance query shows them.
//
// Internal debt: the member's balances on 1221 (other receivables) and 2241 (other
// payables) netted by their signs, "%13.2f"; a ledger without a line adds 0. Made of both
// balances or of none: when either request failed there is no figure.
//
// Expenses (request 50572: the member's expense sub-accounts with the period's debit sum):
// the first row "工资" (item data 3) holds the sum of every sub-account whose id does not
// begin with 1 or 2 (the pay items); each sub-account whose id begins with 1 or 2 follows
// in answer order with its name and sum ("%13.2f", item data its id). The total of all of
// them, "%-.2f", goes to the total edit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "finance/queries/current_account_rows.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

std::optional<std::string> InternalDebtText(const LedgerBalanceAnswer& otherReceivables,
                                            const LedgerBalanceAnswer& otherPayables);

struct MemberExpenses {
  std::vector<ReportRow> rows;  // name, money
  std::vector<int> itemData;    // one per row
  std::string total;
};

// "费用名称" 78 L, "发生金额" 88 R.
ReportColumns MemberExpenseColumns();
MemberExpenses MemberExpenseRows(const std::vector<clientnet::_FINSHEETLINE>& sums);

inline constexpr const char* kSalaryRowText = "工资";
inline constexpr int kSalaryRowData = 3;

}  // namespace velk::finance
