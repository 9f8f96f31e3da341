// CChangePasswordDlg, dialog 153 "修改当前用户登录密码": the signed-in user changes his
// password. The old password must be the one the program signed in with ("原密码不正确！") and
// the new one must be typed twice alike ("两次输入的新密码不一致！"), both captioned "错误"; then
// request 91002 stores it (a refusal shows the server's text captioned "Tessaro" and the
// dialog stays), the program's connection record takes it for every later request, "密码修改
// 成功！" is shown captioned "完成", and the dialog ends with IDOK. Cancel sends nothing. An empty
// new password is taken like any other. A change whose answer never came is looked at as the
// shared dialog's is (clientnet/ui/modify_cur_user_pwd_dlg.h): found stored it succeeds, and
// with the server silent the box says both possibilities; a later change that finds the new
// password holding says "完成" after the program has said so (clientui::SayPasswordChanged).
//
// Controls: old password 1001, new password 1002, its repetition 1003 (20 bytes each), OK (1),
// Cancel (2).
#pragma once

#include <string>

#include "clientnet/net_service_para.h"
#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::bills {

inline constexpr int IDD_CHANGE_PASSWORD = 153;
inline constexpr int IDC_OLD_PASSWORD = 1001;
inline constexpr int IDC_NEW_PASSWORD = 1002;
inline constexpr int IDC_NEW_PASSWORD_AGAIN = 1003;

inline constexpr const char* kWrongOldPasswordText = "原密码不正确！";
inline constexpr const char* kPasswordsDifferText = "两次输入的新密码不一致！";
inline constexpr const char* kPasswordChangedText = "密码修改成功！";

// The first check the inputs fail, in the dialog's order; nullptr when they pass. Texts are
// compared byte by byte.
const char* CheckPasswordChange(const std::string& oldPassword, const std::string& currentPassword,
                                const std::string& newPassword, const std::string& again);

class CChangePasswordDlg : public ui::CDialog {
  Q_OBJECT

 public:
  // The record whose password is checked and, on success, replaced.
  CChangePasswordDlg(QWidget* parent, clientnet::_NETSERVICE_PARA* para);

 protected:
  void OnOK() override;

 private:
  clientnet::_NETSERVICE_PARA* m_para;
  QLineEdit* m_old;
  QLineEdit* m_new;
  QLineEdit* m_again;
};

}  // namespace velk::bills
