// CChangeServerPasswordDlg ("修改服务器端管理口令"): changes the management password. The
// old password is checked first, then the two new entries are compared; every outcome is
// shown in a box and the dialog then ends (after a refusal the operator starts again).
#pragma once

#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::server {

class CServerMainDlg;

inline constexpr int IDC_OLD_SERVER_PASSWORD = 1005;
inline constexpr int IDC_NEW_SERVER_PASSWORD = 1009;
inline constexpr int IDC_NEW_SERVER_PASSWORD_AGAIN = 1011;

class CChangeServerPasswordDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CChangeServerPasswordDlg(CServerMainDlg* mainDlg);

 protected:
  void OnOK() override;

 private:
  CServerMainDlg* m_pMainDlg;
  QLineEdit* m_editOld = nullptr;
  QLineEdit* m_editNew = nullptr;
  QLineEdit* m_editAgain = nullptr;
};

}  // namespace velk::server
