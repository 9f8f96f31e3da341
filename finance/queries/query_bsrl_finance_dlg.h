// CQueryBsRlFinanceDlg, "往来单位相关财务数据综合查询" (main-frame command 32847): one business
// partner's current balance on the seven current-account ledgers with their total
// (current_account_rows.h), its operating income and cost over the date range
// (operating_figures.h), and its goods sales or purchases over the range, per goods or per
// voucher line (trade_report_box.h). A double-click on a balance opens what lies behind it
// (current_account_detail.h). Only reads.
//
// Controls: picker 1132 ("请选择需要查询的往来单位："), dates 1036 and 1038 (date_pair.h),
// balances 1144 (in "当前往来帐信息[双击查看明细]"), income 1145 ("营业收入："), cost 1146
// ("营业支出："), tabs 1143 "商品销售"/"商品采购" and report 1142 (in "业务统计信息"), check box
// 1085 "按商品合并项", buttons 3 "导出到Excel" (the current tab's report into a spreadsheet,
// trade_report_box.h) and 2 "关闭查询".
// Requests: 50583 x7 with the financial date (balances), 50571 x2 (income, cost), 50543 to
// 50546 (report); nothing is asked before a partner is chosen. Either date's change moves
// the other by the date rule and asks for income, cost and report again. A refill whose
// read fails shows the failure's text once and marks unread each list it did not fill
// (clientnet/ui/unread_lists.h); a failed detail request shows its text and opens nothing.
// No notices. Returns nothing.
#pragma once

#include "finance/queries/trade_report_box.h"
#include "platform/ui/dialog.h"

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

inline constexpr int IDC_BALANCE_LIST = 1144;
inline constexpr int IDC_INCOME_FIGURE = 1145;
inline constexpr int IDC_COST_FIGURE = 1146;
// The picker is IDC_PARTNER_PICKER (1132) and the export button IDC_EXPORT_EXCEL (3), as in
// cur_account_stat_dlg.h; tabs 1143, report 1142 and check box 1085 as in trade_report_box.h.

class CQueryBsRlFinanceDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CQueryBsRlFinanceDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  bool HasPartner() const;
  void OnPartnerChanged();
  void OnDatesChanged();
  void OnReportChanged();
  void FillBalances(clientnet::QueryRead& read);
  void FillIncomeAndCost(clientnet::QueryRead& read);
  void FillReport(clientnet::QueryRead& read);
  void OnDblclkBalances();

  selectlib::CSelectIdCtrl* m_picker;
  DatePair* m_dates;
  clientui::CListCtrlEx* m_balances;
  clientui::CListCtrlEx* m_income;
  clientui::CListCtrlEx* m_cost;
  TradeReportBox* m_report;
};

}  // namespace velk::finance
