// The password dialog of the bill client; see change_password_dlg.h.
#include "bills/app/change_password_dlg.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "clientnet/login_requests.h"
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"

namespace velk::bills {
namespace {

// Each password field takes at most 20 bytes.
constexpr std::size_t kPasswordBytes = 20;

}  // namespace

const char* CheckPasswordChange(const std::string& oldPassword, const std::string& currentPassword,
                                const std::string& newPassword, const std::string& again) {
  // The old password is checked first, so a wrong one is reported even if the two new entries also
  // differ. Nothing checks the new password's length or emptiness.
  if (oldPassword != currentPassword) return kWrongOldPasswordText;
  if (newPassword != again) return kPasswordsDifferText;
  return nullptr;
}

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent, clientnet::_NETSERVICE_PARA* para)
    : ui::CDialog(parent), m_para(para) {
  setWindowTitle(QStringLiteral("修改当前用户登录密码"));
  auto* layout = new QVBoxLayout(this);
  QFormLayout* form = ui::AddForm(layout);
  m_old = ui::AddPasswordField(form, QStringLiteral("输入原密码："), IDC_OLD_PASSWORD, kPasswordBytes);
  m_new = ui::AddPasswordField(form, QStringLiteral("输入新密码："), IDC_NEW_PASSWORD, kPasswordBytes);
  m_again = ui::AddPasswordField(form, QStringLiteral("再次输入新密码："), IDC_NEW_PASSWORD_AGAIN, kPasswordBytes);
  ui::AddOkCancelRow(layout);
}

void CChangePasswordDlg::OnOK() {
  const std::string newPassword = ui::TextOf(m_new);
  // The old password is compared with the one held in the connection record, not with the server.
  if (const char* refusal = CheckPasswordChange(ui::TextOf(m_old), clientnet::ParaText(m_para->Password), newPassword,
                                                ui::TextOf(m_again))) {
    ui::MessageBox(this, QString::fromUtf8(refusal), QStringLiteral("错误"), ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  // The password before the request is kept so the code can tell afterwards whether the request
  // itself changed the record's password.
  const std::string signedWith = clientnet::ParaText(m_para->Password);
  const clientnet::_NET_RESULT r = clientnet::RequestChangePassword(*m_para, newPassword);
  if (r.status < 0) {
    ui::MessageBox(this, QString::fromStdString(r.message), QStringLiteral("Tessaro"),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  // This is true when the request left a password in the record other than the one signed in with.
  // The flag is passed on to SayPasswordChanged.
  const bool doubtSettled = clientnet::ParaText(m_para->Password) != signedWith;
  // The record takes the new password only after success, and every later request then uses it. A
  // refusal returns above, leaving the record unchanged and the dialog open.
  clientnet::SetParaText(m_para->Password, newPassword);
  clientui::SayPasswordChanged(this, doubtSettled, QString::fromUtf8(kPasswordChangedText), QStringLiteral("完成"),
                               ui::MB_OK | ui::MB_ICONWARNING);
  EndDialog(ui::IDOK);
}

}  // namespace velk::bills
