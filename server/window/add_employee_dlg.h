// CAddEmployeeDlg ("添加员工"): a new employee with a name (at most 50 GBK bytes) and a sex
// ("女" gives Style 32, "男" Style 33). The addition posts notice 101, which reaches the
// clients and an open administrators dialog. A refusal is shown and ends the dialog
// cancelled.
#pragma once

#include "platform/ui/dialog.h"

class QComboBox;
class QLineEdit;

namespace velk::server {

class CServerMainDlg;

inline constexpr int IDC_EMPLOYEE_NAME = 1019;
inline constexpr int IDC_EMPLOYEE_SEX = 1020;

class CAddEmployeeDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CAddEmployeeDlg(CServerMainDlg* mainDlg);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CServerMainDlg* m_pMainDlg;
  QLineEdit* m_editName = nullptr;
  QComboBox* m_comboSex = nullptr;
};

}  // namespace velk::server
