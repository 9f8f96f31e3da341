// The login dialog of every client program. It asks for the server's address, its request
// and notification ports, the user name and the password, signs in with request 91001 and,
// on success, fills the program's connection record (address, ports, time-out, identity,
// client kind, version, member id and style, user name, password, session timestamp) and
// its system-date and financial-date texts ("YYYY-MM-DD"), then ends with IDOK. A refused
// login shows the server's message and leaves the dialog open for another try; Cancel ends
// with IDCANCEL and leaves everything untouched.
//
// The server address, the ports and the user name are remembered in velk.ini for the next
// start (login_settings.h); the password is not.
#pragma once

#include <string>

#include "clientnet/client_msg.h"
#include "clientnet/net_service_para.h"
#include "clientnet/ui/login_settings.h"
#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::clientui {

inline constexpr int IDC_LOGIN_SERVER = 1001;
inline constexpr int IDC_LOGIN_REQUEST_PORT = 1002;
inline constexpr int IDC_LOGIN_NOTIFY_PORT = 1003;
inline constexpr int IDC_LOGIN_USER = 1004;
inline constexpr int IDC_LOGIN_PASSWORD = 1005;

// The bound of every wait of a request of the session, in seconds.
inline constexpr int kSessionTimeOutSeconds = 10;

inline constexpr const char* kLoginBadAddressText = "请输入正确的服务器地址（如192.168.1.10）！";
inline constexpr const char* kLoginBadPortText = "请输入正确的端口号（1至65535）！";
inline constexpr const char* kLoginNoUserText = "请输入用户名！";
inline constexpr const char* kLoginFailedText = "登录失败！";

class CLoginDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CLoginDlg(QWidget* parent, clientnet::_CLIENTMSG msg, clientnet::_NETSERVICE_PARA* para, std::string* sysDate,
            std::string* finDate, std::string settingsFile = kDefaultSettingsFile);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The inputs, checked in the order of the fields; false after telling the user.
  bool ReadInputs(LoginSettings& s);
  clientnet::_NETSERVICE_PARA MakeRecord(const LoginSettings& s) const;
  void Refuse(QLineEdit* field, const QString& text);

  clientnet::_CLIENTMSG m_msg;
  clientnet::_NETSERVICE_PARA* m_para;
  std::string* m_sysDate;
  std::string* m_finDate;
  std::string m_settingsFile;
  QLineEdit* m_server;
  QLineEdit* m_requestPort;
  QLineEdit* m_notifyPort;
  QLineEdit* m_user;
  QLineEdit* m_password;
};

}  // namespace velk::clientui
