// See init_admin_password_dlg.h.
#include "server/window/init_admin_password_dlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "server/window/admin_dialog_parts.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {

CInitAdminPasswordDlg::CInitAdminPasswordDlg(CServerMainDlg* mainDlg, QString adminName)
    : ui::CDialog(mainDlg),
      m_pMainDlg(mainDlg),
      m_strAdminName(std::move(adminName)),
      m_editPassword(MakePasswordEdit(IDC_ADMIN_PASSWORD)),
      m_editAgain(MakePasswordEdit(IDC_ADMIN_PASSWORD_AGAIN)) {
  setWindowTitle(Q("初始化系统管理员密码"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddLabelledRow(grid, "输入密码：", m_editPassword);
  AddLabelledRow(grid, "再次输入密码：", m_editAgain);
  layout->addLayout(grid);
  AddOkCancelRow(layout);
}

bool CInitAdminPasswordDlg::OnInitDialog() {
  setWindowTitle(Q("初始化系统管理员[%1]的密码").arg(m_strAdminName));
  return true;
}

void CInitAdminPasswordDlg::OnOK() {
  const std::string password = TextOf(m_editPassword);
  if (password != TextOf(m_editAgain)) {
    ShowOperationError(this, "两次输入的密码不一致！");
  } else {
    const std::string name = m_strAdminName.toStdString();
    std::string message;
    const int result = m_pMainDlg->RunOperation(
        [&] { return m_pMainDlg->Admin().SetAdminPassword(name, password, message); });
    if (result < 0) ShowOperationError(this, message);
  }
  EndDialog(ui::IDOK);
}

}  // namespace velk::server
