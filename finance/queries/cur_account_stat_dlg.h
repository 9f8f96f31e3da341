// CCurAccountStatDlg, "当前往来帐目统计" (main-frame command 32849): for every business partner
// in the range chosen in the picker (a partner, a directory or the whole tree) its current
// balance on the seven current-account ledgers and their total (current_account_rows.h);
// a double-click on a balance opens what lies behind it (current_account_detail.h).
//
// Controls: picker 1132 ("请选择需要查询的往来单位范围："), list 1142, buttons 3 "导出到Excel"
// and 2 "关闭查询". The export writes the list as shown into a new spreadsheet
// (platform/ui/sheet_export.h): A1 "查询范围：" and the name of the range it was read for, row
// 2 the captions, the partners from row 3, the balances as numbers; a list not read (none
// chosen yet, or its request failed) exports nothing (kNothingToExportText).
// Requests: 50573 on every change of the picker (a failure shows its text and leaves the list
// empty and marked unread, clientnet/ui/unread_lists.h); 50585, 50586 and 50587 through the
// detail views.
// No notices. Returns nothing.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/dialog.h"

namespace velk::clientui {
class CListCtrlEx;
}
namespace velk::selectlib {
class CSelectIdCtrl;
}

namespace velk::finance {

inline constexpr int IDC_PARTNER_PICKER = 1132;
inline constexpr int IDC_STAT_LIST = 1142;
inline constexpr int IDC_EXPORT_EXCEL = 3;

class CCurAccountStatDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CCurAccountStatDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays; it closes only on its close button

 private:
  void FillStat();
  void OnDblclkStatList(int row, int column);
  void OnExportExcel();

  selectlib::CSelectIdCtrl* m_picker;
  clientui::CListCtrlEx* m_list;
  std::optional<std::string> m_shownScope;  // the range the list was read for; none: no read
};

}  // namespace velk::finance
