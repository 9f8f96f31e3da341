// CStartAccountsDlg, "开始建帐": asks for the start date of the accounts (today when it
// opens) and has the server establish them from the recorded opening balances. "确定"
// sends the date at once (the dialog's own text is the warning); a refusal (accounts
// established already, opening balances that do not balance, a date after the server's
// clock, a network failure) shows its text and leaves the dialog open for another date or
// "取消"; success shows "初始化库存和财务数据成功！" and ends the dialog. A request whose answer
// never came may have established the accounts, or not: that is said in the words of
// establishing (kEstablishInDoubtText), and the next "确定" finds out, the server refusing to
// establish twice.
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
inline constexpr const char* kEstablishInDoubtText =
    "网络通讯错误：接受应答超时！帐目可能已经建立，也可能没有建立。请在服务器恢复后再按“确定”："
    "帐目已经建立时，服务器会拒绝再次建帐并说明。";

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
