// Staff pay statistics: one row per employee, one column per pay item. The pay items are the
// sub-accounts of ledger 6601 whose id, written in decimal, begins with "3", in the order the
// sub-account list gives them; every expense element (member, sub-account, debit sum of the
// range) lands in its member's row (made when the member first appears, rows in that order)
// and in the first column of its sub-account, "%-.2f". An element of a sub-account that has
// no column is not shown; cells without an element stay empty; no totals.
#pragma once

#include <string>
#include <vector>

#include "clientnet/account_requests.h"
#include "clientnet/finsheet_requests.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

bool IsSalarySubAccount(int accountId);

// The pay-item columns: the salary sub-accounts among those given, in order.
std::vector<clientnet::_SUBACCOUNT_ITEM> SalaryColumnsOf(const std::vector<clientnet::_SUBACCOUNT_ITEM>& subAccounts);

struct SalaryRow {
  int memberId = 0;
  ReportRow cells;  // the name, then one cell per pay-item column
};

std::vector<SalaryRow> SalaryRowsOf(const std::vector<clientnet::_SUBACCOUNT_ITEM>& columns,
                                    const std::vector<clientnet::_EXPENSE_ITEM>& items);

// Column 0 of the list: "员工姓名" 80 left; each pay item: its name, 80 right.
inline constexpr const char* kSalaryNameHeading = "员工姓名";
inline constexpr int kSalaryColumnWidth = 80;

}  // namespace velk::finance
