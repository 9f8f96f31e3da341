// CInitAdminPasswordDlg ("初始化系统管理员[<name>]的密码"): sets an administrator's log-in
// password from two equal entries. A mismatch or a refused store is shown; success shows
// nothing; the dialog ends in every case.
#pragma once

#include <QString>

#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::server {

class CServerMainDlg;

inline constexpr int IDC_ADMIN_PASSWORD_AGAIN = 1021;
inline constexpr int IDC_ADMIN_PASSWORD = 1022;

class CInitAdminPasswordDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CInitAdminPasswordDlg(CServerMainDlg* mainDlg, QString adminName);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CServerMainDlg* m_pMainDlg;
  QString m_strAdminName;
  QLineEdit* m_editPassword = nullptr;
  QLineEdit* m_editAgain = nullptr;
};

}  // namespace velk::server
