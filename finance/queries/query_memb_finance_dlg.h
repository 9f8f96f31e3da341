// CQueryMembFinanceDlg, "企业成员相关财务数据综合查询" (main-frame command 32848): for one
// enterprise member the receivables it is responsible for, its internal debt, its operating
// income and cost over the date range (operating_figures.h), its expenses by expense item
// with their total (member_finance_rows.h), and its goods sales per goods or per voucher
// line, or per customer (trade_report_box.h). A double-click on the receivables figure
// opens CMembReceivableDlg. Only reads.
//
// Controls: picker 1089 ("请选择需要查询的企业成员："), dates 1036 and 1038 (date_pair.h),
// one-entry lists 1148 ("负责应收帐款："), 1149 ("成员内部欠款："), 1145 ("营业收入："), 1146
// ("营业支出："), expenses 1091 ("相关经营管理费用支出：") with their total in edit 1021
// ("相关费用支出合计："), tabs 1143 "商品销售"/"客户销售" and report 1142 (in "业务统计信息"),
// check box 1085 "按商品合并项" (goods sales only), buttons 3 "导出到Excel" (the current tab's
// report into a spreadsheet, trade_report_box.h) and 2 "关闭查询".
// Requests: 50588 (receivables), 50583 x2 on 1221 and 2241 with the financial date (internal
// debt), 50571 x2, 50572 (expenses), 50547, 50548, 50549; nothing is asked before a member is
// chosen. Either date's change moves the other by the date rule and asks for income, cost,
// expenses and report again. A refill whose read fails shows the failure's text once and
// marks unread each list it did not fill (clientnet/ui/unread_lists.h), the expenses' total
// left empty. No notices. Returns nothing.
#pragma once

#include "finance/queries/trade_report_box.h"
#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CListCtrlEx;
}
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

class DatePair;

inline constexpr int IDC_MEMBER_PICKER = 1089;
inline constexpr int IDC_MEMBER_RECEIVABLES = 1148;
inline constexpr int IDC_INTERNAL_DEBT = 1149;
inline constexpr int IDC_EXPENSE_LIST = 1091;
inline constexpr int IDC_EXPENSE_TOTAL = 1021;
// Income 1145 and cost 1146 as in query_bsrl_finance_dlg.h; tabs 1143, report 1142 and check
// box 1085 as in trade_report_box.h.

class CQueryMembFinanceDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CQueryMembFinanceDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HasMember() const;
  void OnMemberChanged();
  void OnDatesChanged();
  void OnReportChanged();
  void FillReceivables(clientnet::QueryRead& read);
  void FillInternalDebt(clientnet::QueryRead& read);
  void FillIncomeAndCost(clientnet::QueryRead& read);
  void FillExpenses(clientnet::QueryRead& read);
  void FillReport(clientnet::QueryRead& read);
  void OnDblclkReceivables();

  selectlib::CSelectIdCtrl* m_picker;
  DatePair* m_dates;
  clientui::CListCtrlEx* m_receivables;
  clientui::CListCtrlEx* m_debt;
  clientui::CListCtrlEx* m_income;
  clientui::CListCtrlEx* m_cost;
  clientui::CListCtrlEx* m_expenses;
  QLineEdit* m_expenseTotal;
  TradeReportBox* m_report;
};

}  // namespace velk::finance
