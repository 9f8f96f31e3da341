// The dialog that asks for the password the server holds now, when it refuses the one the
// program signs with: the user's password may have been changed in another program
// (clientnet/password_doubt.h). The program's context runs it from inside the refused request
// (AskServersPassword), so that the request goes on once the password is given.
//
// Controls: the words (kServerPasswordText, or kServerPasswordAgainText after a password given
// and refused too), the user's name, IDC_SERVER_PASSWORD (the password, 20 GBK bytes at most),
// IDOK "确定", IDCANCEL "取消".
// Returns IDOK with the password typed, IDCANCEL when none is given.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::clientui {

inline constexpr int IDC_SERVER_PASSWORD = 1001;

inline constexpr const char* kServerPasswordCaption = "密码不正确";
inline constexpr const char* kServerPasswordText =
    "服务器不接受本程序使用的密码：本用户的密码可能已经在另一个程序中修改。\n"
    "请输入现在的密码，本程序将用它继续工作；取消则请退出本程序，用现在的密码重新登录。";
inline constexpr const char* kServerPasswordAgainText =
    "输入的密码也不正确！本用户的密码可能已经在另一个程序中修改。\n"
    "请输入现在的密码，本程序将用它继续工作；取消则请退出本程序，用现在的密码重新登录。";

class CServerPasswordDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CServerPasswordDlg(QWidget* parent, const std::string& userName, bool refusedBefore);

  std::string Password() const;

 protected:
  bool OnInitDialog() override;

 private:
  QLineEdit* m_password;
};

// Runs the dialog over the active window for the signed-in user; the password typed, or
// nothing after 取消. While it is open it counts as an open box (platform/ui/message_box.h).
std::optional<std::string> AskServersPassword(const std::string& userName, bool refusedBefore);

}  // namespace velk::clientui
