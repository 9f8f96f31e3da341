// CServerPasswordDlg ("口令验证"): asks for the server's management password before an
// administration function opens. Confirmed (IDOK) only for the right password; a wrong one
// shows "口令验证失败！" captioned "错误" and ends the dialog cancelled.
#pragma once

#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::server {

class CServerMainDlg;

inline constexpr int IDC_SERVER_PASSWORD = 1018;

class CServerPasswordDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CServerPasswordDlg(CServerMainDlg* mainDlg);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CServerMainDlg* m_pMainDlg;
  QLineEdit* m_editPassword;
};

}  // namespace velk::server
