// See init_admin_password_dlg.h.
#include "server/window/init_admin_password_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/dialog_builders.h"
#include "server/window/admin_operation_result.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {

// The administrator's name is kept for the title and for the store call in OnOK.
CInitAdminPasswordDlg::CInitAdminPasswordDlg(CServerMainDlg* mainDlg, QString adminName)
    : ui::CDialog(mainDlg), m_pMainDlg(mainDlg), m_strAdminName(std::move(adminName)) {
  // This generic title is replaced in OnInitDialog by one that carries the administrator's name.
  setWindowTitle(QStringLiteral("初始化系统管理员密码"));
  auto* layout = new QVBoxLayout(this);
  QFormLayout* form = ui::AddForm(layout);
  m_editPassword = ui::AddPasswordField(form, "输入密码：", IDC_ADMIN_PASSWORD, kPasswordLimit);
  m_editAgain = ui::AddPasswordField(form, "再次输入密码：", IDC_ADMIN_PASSWORD_AGAIN, kPasswordLimit);
  ui::AddOkCancelRow(layout);
}

bool CInitAdminPasswordDlg::OnInitDialog() {
  // %1 becomes the name, so the administrator "A" gives "初始化系统管理员[A]的密码".
  setWindowTitle(QStringLiteral("初始化系统管理员[%1]的密码").arg(m_strAdminName));
  return true;
}

void CInitAdminPasswordDlg::OnOK() {
  const std::string password = ui::TextOf(m_editPassword);
  // The two entries are compared before any operation runs, so a mismatch stores nothing.
  if (password != ui::TextOf(m_editAgain)) {
    ShowOperationError(this, "两次输入的密码不一致！");
  } else {
    // toStdString gives the name as UTF-8 for SetAdminPassword.
    const std::string name = m_strAdminName.toStdString();
    std::string message;
    const int result =
        m_pMainDlg->RunOperation([&] { return m_pMainDlg->Admin().SetAdminPassword(name, password, message); });
    // Only a refusal is shown; a successful store shows no box.
    if (result < 0) ShowOperationError(this, message);
  }
  // The dialog ends with IDOK in every case, mismatch and refusal included.
  EndDialog(ui::IDOK);
}

}  // namespace velk::server
