// CLoginInfoBar, the main frame's login-information bar: who is signed in and the two dates
// the client works with, and two buttons that run the frame's commands of the same ids.
//   (label) "当前用户："  1131 user name   32804 "修改密码"
//   1119 "当前系统日期："  1125 system date   1122 "当前财务日期："  1128 financial date
//   32805 "下一财务日"
// Each edit is as wide as its text, the controls one after the other from the left.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace velk::finance {

inline constexpr int IDC_INFO_USER = 1131;
inline constexpr int IDC_INFO_SYS_DATE = 1125;
inline constexpr int IDC_INFO_FIN_DATE = 1128;
inline constexpr int IDC_INFO_SYS_DATE_LABEL = 1119;
inline constexpr int IDC_INFO_FIN_DATE_LABEL = 1122;
inline constexpr int IDD_LOGIN_INFO_BAR = 165;

class CLoginInfoBar : public QWidget {
  Q_OBJECT

 public:
  explicit CLoginInfoBar(QWidget* parent = nullptr);

  // Shows the texts, each edit fitted to its text.
  void SetInfo(const QString& userName, const QString& sysDate, const QString& finDate);

 signals:
  // A button of the bar was clicked: the frame runs the command of that id.
  void command(int id);

 private:
  static void Fit(QLineEdit* edit, const QString& text);

  QLineEdit* m_user;
  QLineEdit* m_sysDate;
  QLineEdit* m_finDate;
};

}  // namespace velk::finance
