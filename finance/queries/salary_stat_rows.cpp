// See salary_stat_rows.h.
#include "finance/queries/salary_stat_rows.h"

#include <algorithm>

#include "clientnet/money_text.h"

namespace velk::finance {

// Tests the first decimal digit: 3 and 3105 qualify, 13 does not.
bool IsSalarySubAccount(int accountId) { return std::to_string(accountId).front() == '3'; }

std::vector<clientnet::_SUBACCOUNT_ITEM> SalaryColumnsOf(const std::vector<clientnet::_SUBACCOUNT_ITEM>& subAccounts) {
  std::vector<clientnet::_SUBACCOUNT_ITEM> columns;
  for (const clientnet::_SUBACCOUNT_ITEM& account : subAccounts)
    if (IsSalarySubAccount(account.AccountId)) columns.push_back(account);
  return columns;
}

std::vector<SalaryRow> SalaryRowsOf(const std::vector<clientnet::_SUBACCOUNT_ITEM>& columns,
                                    const std::vector<clientnet::_EXPENSE_ITEM>& items) {
  std::vector<SalaryRow> rows;
  for (const clientnet::_EXPENSE_ITEM& item : items) {
    // Linear search for the member's row, so rows stay in the order members first appear.
    auto found =
        std::find_if(rows.begin(), rows.end(), [&](const SalaryRow& r) { return r.memberId == item.MemberId; });
    SalaryRow* row = found == rows.end() ? nullptr : &*found;
    if (row == nullptr) {
      // Cells sized to the name plus one per column, all empty until filled.
      rows.push_back({item.MemberId, ReportRow(columns.size() + 1)});
      // Taken after push_back, as growing the vector may move its rows.
      row = &rows.back();
      row->cells[0] = item.MemberName;
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // Only the first column with the item's sub-account gets the amount; a second item of the
      // same member and sub-account overwrites that cell.
      if (columns[c].AccountId != item.SubId) continue;
      row->cells[c + 1] = clientnet::MoneyText(item.DebitSum);
      break;
    }
  }
  return rows;
}

}  // namespace velk::finance
