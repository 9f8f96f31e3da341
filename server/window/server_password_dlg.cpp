// See server_password_dlg.h.
#include "server/window/server_password_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/dialog_builders.h"
#include "server/window/admin_operation_result.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {

// Builds the dialog around one password edit, limited to kPasswordLimit characters, with an
// OK/Cancel row below the prompt; mainDlg is kept for running the check.
CServerPasswordDlg::CServerPasswordDlg(CServerMainDlg* mainDlg)
    : ui::CDialog(mainDlg),
      m_pMainDlg(mainDlg),
      m_editPassword(ui::MakePasswordEdit(IDC_SERVER_PASSWORD, kPasswordLimit)) {
  setWindowTitle(QStringLiteral("口令验证"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请输入服务器端操作口令：")));
  layout->addWidget(m_editPassword);
  ui::AddOkCancelRow(layout);
}

bool CServerPasswordDlg::OnInitDialog() {
  m_editPassword->setFocus();
  return true;
}

// The check runs through RunOperation, so the window stays responsive while it waits for the
// database lock; the typed text, the result and the message then go to EndAfterOperation, which
// ends the dialog.
void CServerPasswordDlg::OnOK() {
  const std::string password = ui::TextOf(m_editPassword);
  std::string message;
  const int result =
      m_pMainDlg->RunOperation([&] { return m_pMainDlg->Admin().VerifyServerPassword(password, message); });
  EndAfterOperation(this, result, message);
}

}  // namespace velk::server
