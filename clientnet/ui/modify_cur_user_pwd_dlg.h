// The dialog with which the signed-in user changes the password: the current password, the
// new one twice. It sends request 91002 signed with the current password as typed (so the
// server checks it) and, when the server has stored the new one, puts it into the program's
// connection record, so that the next requests sign with it, says so and ends with IDOK.
// A refusal shows the server's message and leaves the dialog open. A change whose answer never
// came is looked at with the new password (clientnet/login_requests.h): stored, it ends as a
// success; when the look gets no answer either, the box says that the new password may or may
// not be stored, and the program finds out once the server answers (clientnet/password_doubt.h).
// The next change, refused the old password, then finds the new one holding: the program says
// so first, and the dialog its own words after (SayPasswordChanged).
#pragma once

#include <QString>

#include "clientnet/net_service_para.h"
#include "platform/ui/dialog.h"

class QLineEdit;

namespace velk::clientui {

inline constexpr int IDC_PWD_OLD = 1001;
inline constexpr int IDC_PWD_NEW = 1002;
inline constexpr int IDC_PWD_CONFIRM = 1003;

inline constexpr const char* kPwdMismatchText = "两次输入的新密码不一致！";
inline constexpr const char* kPwdChangedText = "密码修改成功！";
inline constexpr const char* kPwdFailedText = "修改密码失败！";

// How a password dialog says the change done (text, caption and type as ui::MessageBox takes
// them). `doubtSettled`: the change found an earlier one in doubt to hold, and the program's
// words about that wait in the event loop, queued from inside the request (the program's record
// took the new password then). Those come first, and the dialog's own once they are answered,
// shown after the dialog has ended: a box over the other would read the wrong way round.
void SayPasswordChanged(QWidget* dialog, bool doubtSettled, const QString& text, const QString& caption, unsigned type);

class CModifyCurUserPwdDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CModifyCurUserPwdDlg(QWidget* parent, clientnet::_NETSERVICE_PARA* para);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  clientnet::_NETSERVICE_PARA* m_para;
  QLineEdit* m_old;
  QLineEdit* m_new;
  QLineEdit* m_confirm;
};

}  // namespace velk::clientui
