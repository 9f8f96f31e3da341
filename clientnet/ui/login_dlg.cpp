// The login dialog; see login_dlg.h.
#include "clientnet/ui/login_dlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "clientnet/login_requests.h"
#include "clientnet/server_address.h"
#include "platform/text/number.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"

namespace velk::clientui {
namespace {

using clientnet::_NETSERVICE_PARA;

// A port as typed: 1..65535, digits only; 0 when it is none.
int PortOf(const QString& text) {
  // The text is trimmed before checking. " 8080 " gives 8080. "70000" passes the length and digit
  // checks but gives 0 as out of range; "+80" and "-1" give 0.
  const std::string s = text.trimmed().toStdString();
  if (s.empty() || s.size() > 5 || !text::IsDigits(s, s.size())) return 0;
  const long long port = text::ParseInt(s);
  return port >= 1 && port <= 65535 ? static_cast<int>(port) : 0;
}

}  // namespace

// OnOK writes para unconditionally on success, so it must be non-null. The date pointers may be
// null. The user and password fields take their length limits from the record's arrays.
CLoginDlg::CLoginDlg(QWidget* parent, clientnet::_CLIENTMSG msg, _NETSERVICE_PARA* para, std::string* sysDate,
                     std::string* finDate, std::string settingsFile)
    : ui::CDialog(parent),
      m_msg(std::move(msg)),
      m_para(para),
      m_sysDate(sysDate),
      m_finDate(finDate),
      m_settingsFile(std::move(settingsFile)) {
  setWindowTitle(QString::fromStdString(m_msg.Caption));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QString::fromStdString(m_msg.ProgramTag + " " + m_msg.Version));
  layout->addWidget(title);
  QFormLayout* form = ui::AddForm(layout);
  m_server = ui::AddTextField(form, QStringLiteral("服务器地址："), IDC_LOGIN_SERVER, 15);
  m_requestPort = ui::AddTextField(form, QStringLiteral("请求端口："), IDC_LOGIN_REQUEST_PORT, 5);
  m_notifyPort = ui::AddTextField(form, QStringLiteral("通知端口："), IDC_LOGIN_NOTIFY_PORT, 5);
  m_user = ui::AddTextField(form, QStringLiteral("用户名："), IDC_LOGIN_USER, sizeof(_NETSERVICE_PARA::UserName));
  m_password =
      ui::AddPasswordField(form, QStringLiteral("密码："), IDC_LOGIN_PASSWORD, sizeof(_NETSERVICE_PARA::Password));
  ui::AddOkCancelRow(layout, QStringLiteral("登录"));
}

// Fields come from the saved settings, and the password always starts empty. Focus goes to the
// user name when none is saved, otherwise to the password.
bool CLoginDlg::OnInitDialog() {
  const LoginSettings s = LoadLoginSettings(m_settingsFile, m_msg.ProgramTag);
  m_server->setText(QString::fromStdString(s.serverAddress));
  m_requestPort->setText(QString::number(s.requestPort));
  m_notifyPort->setText(QString::number(s.notifyPort));
  m_user->setText(QString::fromStdString(s.userName));
  m_password->clear();
  (s.userName.empty() ? m_user : m_password)->setFocus();
  return true;
}

// Selecting the field's text after the message box lets the user's next keystrokes replace the
// refused input.
void CLoginDlg::Refuse(QLineEdit* field, const QString& text) {
  ui::MessageBox(this, text);
  field->setFocus();
  field->selectAll();
}

// All fields are read before any check. The checks then run in field order, and the first failure
// refuses and stops. A port PortOf rejects arrives as 0.
bool CLoginDlg::ReadInputs(LoginSettings& s) {
  s.serverAddress = m_server->text().trimmed().toStdString();
  s.requestPort = PortOf(m_requestPort->text());
  s.notifyPort = PortOf(m_notifyPort->text());
  s.userName = m_user->text().trimmed().toStdString();
  if (!clientnet::IsServerAddress(s.serverAddress)) {
    Refuse(m_server, QString::fromUtf8(kLoginBadAddressText));
    return false;
  }
  for (auto [port, field] : {std::pair{s.requestPort, m_requestPort}, {s.notifyPort, m_notifyPort}}) {
    if (port == 0) {
      Refuse(field, QString::fromUtf8(kLoginBadPortText));
      return false;
    }
  }
  if (s.userName.empty()) {
    Refuse(m_user, QString::fromUtf8(kLoginNoUserText));
    return false;
  }
  return true;
}

// The record starts from an empty one. The password comes straight from its field, because the
// settings do not hold it.
_NETSERVICE_PARA CLoginDlg::MakeRecord(const LoginSettings& s) const {
  _NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  clientnet::SetServerAddress(para, s.serverAddress);
  para.RequestPort = s.requestPort;
  para.NotifyPort = s.notifyPort;
  para.TimeOut = kSessionTimeOutSeconds;
  clientnet::SetParaText(para.Identity, m_msg.ProgramTag);
  para.ClientKind = m_msg.ClientKind;
  clientnet::SetParaText(para.Version, m_msg.Version);
  clientnet::SetParaText(para.UserName, s.userName);
  clientnet::SetParaText(para.Password, m_password->text().toStdString());
  return para;
}

// Signs in with a local record and local date strings. A status of 0 or below is a refusal and
// writes nothing back; an empty server message falls back to kLoginFailedText. Only on success are
// the record and dates stored, the settings saved and the dialog closed.
void CLoginDlg::OnOK() {
  LoginSettings s;
  if (!ReadInputs(s)) return;
  _NETSERVICE_PARA para = MakeRecord(s);
  std::string sysDate, finDate;
  const clientnet::_NET_RESULT r = clientnet::SignIn(para, &sysDate, &finDate);
  if (r.status <= 0) {
    Refuse(m_password, QString::fromStdString(r.message.empty() ? kLoginFailedText : r.message));
    return;
  }
  *m_para = para;
  if (m_sysDate) *m_sysDate = sysDate;
  if (m_finDate) *m_finDate = finDate;
  SaveLoginSettings(m_settingsFile, m_msg.ProgramTag, s);
  EndDialog(ui::IDOK);
}

}  // namespace velk::clientui
