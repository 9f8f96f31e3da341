// See member_finance_rows.h.
#include "finance/queries/member_finance_rows.h"

#include "finance/queries/cent_sum.h"
#include "platform/text/number.h"

namespace velk::finance {

// The two balances are added, not subtracted: they carry the stored debit-positive sign, so a
// credit balance on other payables already reduces the debt. A negative status on either gives no
// figure, and status 0 (no line) adds nothing.
std::optional<std::string> InternalDebtText(const LedgerBalanceAnswer& otherReceivables,
                                            const LedgerBalanceAnswer& otherPayables) {
  CentSum debt;
  for (const LedgerBalanceAnswer& a : {otherReceivables, otherPayables}) {
    if (a.status < 0) return std::nullopt;
    if (a.status > 0) debt.Add(a.closeSum);
  }
  return FigureText(debt);
}

ReportColumns MemberExpenseColumns() { return {{"费用名称", kAlignLeft, 78}, {"发生金额", kAlignRight, 88}}; }

// The salary row goes first with an empty figure, which is filled after the loop once the pay
// items are summed. The first digit of the formatted id picks the row. Every sum, whether shown or
// folded into wages, counts in the total.
MemberExpenses MemberExpenseRows(const std::vector<clientnet::_FINSHEETLINE>& sums) {
  MemberExpenses out;
  out.rows.push_back({kSalaryRowText, ""});
  out.itemData.push_back(kSalaryRowData);
  CentSum wages, total;
  for (const clientnet::_FINSHEETLINE& s : sums) {
    const char first = text::FormatInt(s.SubId).front();
    if (first == '1' || first == '2') {
      out.rows.push_back({s.SubName, FigureText(CentSum(s.DebitSum))});
      out.itemData.push_back(s.SubId);
    } else {
      wages.Add(s.DebitSum);
    }
    total.Add(s.DebitSum);
  }
  out.rows[0][1] = FigureText(wages);
  out.total = total.Text();
  return out;
}

}  // namespace velk::finance
