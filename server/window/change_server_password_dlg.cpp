// See change_server_password_dlg.h.
#include "server/window/change_server_password_dlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "server/core/admin_operations.h"
#include "server/window/admin_operation_result.h"
#include "server/window/server_main_dlg.h"

namespace velk::server {
namespace {

// This text is shown as a wrapping note beneath the three password fields.
constexpr const char* kNote =
    "“服务器端管理口令”用于服务器各项操作的权限验证，是整个系统权限最高的口令，通过该口令权限"
    "验证后，可对系统进行各类初始设置操作；请用户在整个系统的使用过程中妥善保管该口令，以确保系"
    "统数据的安全；系统初次安装完成时，服务器端的操作口令为空。";

}  // namespace

CChangeServerPasswordDlg::CChangeServerPasswordDlg(CServerMainDlg* mainDlg)
    : ui::CDialog(mainDlg), m_pMainDlg(mainDlg) {
  setWindowTitle(QStringLiteral("修改服务器端管理口令"));
  auto* layout = new QVBoxLayout(this);
  QFormLayout* form = ui::AddForm(layout);
  // All three entries share the kPasswordLimit of GBK bytes.
  m_editOld = ui::AddPasswordField(form, "输入原口令：", IDC_OLD_SERVER_PASSWORD, kPasswordLimit);
  m_editNew = ui::AddPasswordField(form, "输入新口令：", IDC_NEW_SERVER_PASSWORD, kPasswordLimit);
  m_editAgain = ui::AddPasswordField(form, "再次输入新口令：", IDC_NEW_SERVER_PASSWORD_AGAIN, kPasswordLimit);
  layout->addWidget(ui::MakeNote(kNote));
  ui::AddOkCancelRow(layout);
  // A width of 420 sets the note's line length; the height is whatever the layout's size hint asks
  // for.
  resize(420, sizeHint().height());
}

void CChangeServerPasswordDlg::OnOK() {
  const std::string oldPassword = ui::TextOf(m_editOld);
  const std::string newPassword = ui::TextOf(m_editNew);
  std::string message;
  // Admin() is taken once here, and both lambdas below use this one copy by reference.
  AdminOperations admin = m_pMainDlg->Admin();
  // The old password is checked first. A wrong old password is therefore reported even when the
  // new entries differ, and ChangeServerPassword runs only after both checks pass.
  if (m_pMainDlg->RunOperation([&] { return admin.VerifyServerPassword(oldPassword, message); }) < 0) {
    ShowOperationError(this, message);
  } else if (newPassword != ui::TextOf(m_editAgain)) {
    ShowOperationError(this, "两次输入的新口令不一致！");
  } else if (m_pMainDlg->RunOperation([&] { return admin.ChangeServerPassword(newPassword, message); }) < 0) {
    ShowOperationError(this, message);
  } else {
    // Success is announced with kServerPasswordChangedText under the warning icon.
    ui::MessageBox(this, QString::fromUtf8(kServerPasswordChangedText), QStringLiteral("操作成功"),
                   ui::MB_OK | ui::MB_ICONWARNING);
  }
  // Every branch ends with IDOK, so the caller cannot tell a refusal from success by the dialog's
  // result.
  EndDialog(ui::IDOK);
}

}  // namespace velk::server
