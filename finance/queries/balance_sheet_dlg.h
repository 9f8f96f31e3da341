// CBalanceSheetDlg, "查询资产负债表" (main-frame command 32833): the balance sheet as of one
// report date, in three lists of fixed rows with their totals (balance_sheet_rows.h).
//
// Controls: report date 1111 ("报表截止日期："), assets 1002 ("资产类："), liabilities 1016
// ("负债类："), owners' equity 1004 ("所有者权益类："), button 2 "关闭查询".
// Requests: 50591 for the report date when the dialog opens (the financial date) and on each
// user change of the date to another day (a change to the day last seen asks nothing). A
// failed request shows its text (the server's or the network's, clientnet/ui/unread_lists.h):
// when the dialog opens it then does not open; on a change of the date it leaves the three
// lists empty and marked unread.
// No notices. Returns nothing.
#pragma once

#include <optional>

#include "platform/clock/clock.h"
#include "platform/ui/dialog.h"

namespace velk::clientnet {
class QueryRead;
}
namespace velk::clientui {
class CDateCtrlEx;
class CListCtrlEx;
}  // namespace velk::clientui

namespace velk::finance {

class CBalanceSheetDlg : public ui::CDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_REPORT_DATE = 1111;
  static constexpr int IDC_ASSET_LIST = 1002;
  static constexpr int IDC_LIABILITY_LIST = 1016;
  static constexpr int IDC_EQUITY_LIST = 1004;

  explicit CBalanceSheetDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  void FillBalanceSheet(clientnet::QueryRead& read);
  void OnReportDateChange();

  clientui::CDateCtrlEx* m_date;
  clientui::CListCtrlEx* m_assets;
  clientui::CListCtrlEx* m_liabilities;
  clientui::CListCtrlEx* m_equity;
  std::optional<clock::DateTime> m_lastSeen;  // the date of the last change notification
};

}  // namespace velk::finance
