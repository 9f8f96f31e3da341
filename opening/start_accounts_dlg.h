// CStartAccountsDlg, "开始建帐": asks for the start date of the accounts (today when it
// opens) and has the server establish them from the recorded opening balances. "确定"
// sends the date at once (the dialog's own text is the warning); a refusal (accounts
// established already, opening balances that do not balance, a date after the server's
// clock, a network failure) shows its text and leaves the dialog open for another date or
// "取消"; success shows "初始化库存和财务数据成功！" and ends the dialog.
//
// Controls: IDC_START_DATE (CDateCtrlEx), IDOK "确定", IDCANCEL "取消".
// Requests: 50202. Returns IDOK once the accounts are established, IDCANCEL otherwise.
#pragma once

#include "platform/ui/dialog.h"

namespace velk::clientui {
class CDateCtrlEx;
}

namespace velk::opening {

inline constexpr const char* kEstablishedText = "初始化库存和财务数据成功！";

class CStartAccountsDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CStartAccountsDlg(QWidget* parent);

 protected:
  void OnOK() override;

 private:
  clientui::CDateCtrlEx* m_date;
};

}  // namespace velk::opening
