// CProfitSheetDlg, "利润表" (main-frame command 32856): the income statement of the scope
// chosen in the member picker (the enterprise, a directory of members or one member), its
// eleven line items (profit_sheet_rows.h) for the chosen period and for the year to date.
//
// Controls: scope picker 1089 ("查询范围："), dates 1036 ("起始日期：") and 1038 ("截止日期：",
// date_pair.h), statement 1142, button 2 "关闭查询".
// Requests: 50593 twice per fill, the period (start to end) and the year (January 1 of the
// start's year to the financial date), both for the picker's id and style; a fill runs on
// each choice in the picker and each date change the date rule counts, and asks nothing
// while the picker is empty. A failed request shows its text and leaves the statement empty
// and marked unread (clientnet/ui/unread_lists.h).
// No notices. Returns nothing.
#pragma once

#include "platform/ui/dialog.h"

namespace velk::clientui {
class CListCtrlEx;
}
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

class DatePair;

class CProfitSheetDlg : public ui::CDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_SCOPE_PICKER = 1089;
  static constexpr int IDC_PROFIT_LIST = 1142;

  explicit CProfitSheetDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  void FillProfitSheet();

  selectlib::CSelectIdCtrl* m_scope;
  DatePair* m_dates;
  clientui::CListCtrlEx* m_list;
};

}  // namespace velk::finance
