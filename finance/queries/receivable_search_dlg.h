// CReceivableSearchDlg, "应收帐款业务明细条件检索" (main-frame command 32855): the open
// receivable items of all partners that the server selects for a number of days ("超过天数：")
// and an amount ("超过金额："), listed with receivable_rows.h's search table.
//
// Controls: days 1024 (its decimal value; empty or not a number is 0), amount 1124 (money
// edit, 13 digits with 2 decimals), list 1087, buttons 1041 "条件检索" and 2 "关闭查询".
// Request 50594 on "CUR" per search ("条件检索", or Enter); each search replaces the list; a
// failed one shows its text ("提示") and leaves the list empty and marked unread
// (clientnet/ui/unread_lists.h).
// No notices. Returns nothing.
#pragma once

#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::clientui {
class CListCtrlEx;
class CMoneyEdit;
}  // namespace velk::clientui

namespace velk::finance {

inline constexpr int IDC_OVERDUE_DAYS = 1024;
inline constexpr int IDC_OVERDUE_MONEY = 1124;
inline constexpr int IDC_SEARCH = 1041;

class CReceivableSearchDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CReceivableSearchDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override { OnSearch(); }  // Enter searches with what is typed; the dialog stays

 private:
  void OnSearch();

  QLineEdit* m_days;
  clientui::CMoneyEdit* m_money;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
