// The login and change-password dialogs against the real server core: signing in fills the
// connection record and the dates, refusals show the server's message, the remembered
// values come back at the next start, and the password change takes effect on the server.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "clientnet/login_requests.h"
#include "clientnet/ui/login_dlg.h"
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"
#include "platform/clock/clock.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/test_server.h"

namespace velk::clientui {
namespace {

using clientnet::_NETSERVICE_PARA;
using clientnet::ParaText;
using ui::testing::App;

const clientnet::_CLIENTMSG kFinanceClient{"Quorvel平台登录", "Quorvel", '5', "0.40"};

class LoginDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    server.MarkAccountsEstablished();
    ASSERT_TRUE(dir.isValid());
    iniFile = dir.filePath("velk.ini").toStdString();
    para = clientnet::EmptyNetServicePara();
  }

  // Types the inputs into an open login dialog (nullptr: leave the field as it is).
  static void Fill(CLoginDlg& dlg, const char* server, const char* requestPort, const char* user, const char* password,
                   const char* notifyPort = "6668") {
    const std::pair<int, const char*> fields[] = {{IDC_LOGIN_SERVER, server},
                                                  {IDC_LOGIN_REQUEST_PORT, requestPort},
                                                  {IDC_LOGIN_NOTIFY_PORT, notifyPort},
                                                  {IDC_LOGIN_USER, user},
                                                  {IDC_LOGIN_PASSWORD, password}};
    for (auto [id, value] : fields)
      if (value) dlg.GetDlgItem<QLineEdit>(id)->setText(QString::fromUtf8(value));
  }
  std::string Port() const { return std::to_string(server.requestPort()); }
  static bool IsDate(const std::string& s) {
    clock::DateTime d;
    return clock::ParseDate(s, d);
  }

  testing::TestServer server;
  QTemporaryDir dir;
  std::string iniFile;
  _NETSERVICE_PARA para;
  std::string sysDate, finDate;
};

// Every later request signs with what the login put into the record, and the query dialogs
// take their default dates from the two texts: all of it must be there after IDOK.
TEST_F(LoginDlgTest, SignsInAndFillsTheRecordAndTheDatesAndRemembersServerAndUser) {
  ui::testing::DialogDriver driver;
  const ui::MessageRecorder& messages = driver.Messages();
  CLoginDlg dlg(nullptr, kFinanceClient, &para, &sysDate, &finDate, iniFile);
  driver.OnNext<CLoginDlg>([&](ui::testing::DialogAt<CLoginDlg>& d) {
    Fill(d.dialog(), "127.0.0.1", Port().c_str(), "admin", "pw", "16668");
    d.SaveScreenshot("login_dlg");
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), ui::IDOK) << messages.Texts().join("|").toStdString();

  EXPECT_EQ(ParaText(para.ServerAddress), "127.0.0.1");
  EXPECT_EQ(para.RequestPort, server.requestPort());
  // The notices come on the port the server answers, whatever was typed.
  EXPECT_EQ(para.NotifyPort, server.notifyPort());
  EXPECT_EQ(para.TimeOut, kSessionTimeOutSeconds);
  EXPECT_EQ(para.ClientKind, '5');
  EXPECT_EQ(ParaText(para.Version), "0.40");
  EXPECT_EQ(ParaText(para.UserName), "admin");
  EXPECT_EQ(ParaText(para.Password), "pw");
  EXPECT_EQ(std::string(para.Timestamp, 16).find('\0'), std::string::npos);
  EXPECT_GT(para.MemberId, 0);
  EXPECT_GE(para.MemberStyle, 32);
  EXPECT_TRUE(IsDate(sysDate)) << sysDate;
  EXPECT_TRUE(IsDate(finDate)) << finDate;

  // The record is good for the next request: a session reload answers the same session data.
  std::string sys2, fin2, ts2;
  int id2 = 0, notify2 = 0;
  std::uint8_t style2 = 0;
  ASSERT_EQ(clientnet::RequestLogin(para, &sys2, &fin2, &ts2, &id2, &style2, &notify2).status, 1);
  EXPECT_EQ(sys2, sysDate);
  EXPECT_EQ(fin2, finDate);
  EXPECT_EQ(id2, para.MemberId);
  EXPECT_EQ(style2, para.MemberStyle);

  // The next start offers the same server, ports and user, never the password.
  QFile ini(QString::fromStdString(iniFile));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QByteArray saved = ini.readAll();
  EXPECT_TRUE(saved.contains("[Quorvel]")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("pw")) << saved.toStdString();
  _NETSERVICE_PARA untouched = clientnet::EmptyNetServicePara();
  CLoginDlg next(nullptr, kFinanceClient, &untouched, nullptr, nullptr, iniFile);
  driver.OnNext<CLoginDlg>([&](auto& d) {
    EXPECT_EQ(d.Text(IDC_LOGIN_SERVER), "127.0.0.1");
    EXPECT_EQ(d.Text(IDC_LOGIN_REQUEST_PORT).toStdString(), Port());
    EXPECT_EQ(d.Text(IDC_LOGIN_NOTIFY_PORT), "16668");
    EXPECT_EQ(d.Text(IDC_LOGIN_USER), "admin");
    EXPECT_TRUE(d.Text(IDC_LOGIN_PASSWORD).isEmpty());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(next.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(untouched.MemberId, 0);
  EXPECT_EQ(messages.Count(), 0);
}

// A refused sign-in must tell the user why (the server's own words) and leave the dialog
// open with the record untouched, so that a corrected password can follow.
TEST_F(LoginDlgTest, ARefusedSignInShowsTheServersMessageAndKeepsTheDialogOpen) {
  ui::MessageRecorder messages;
  CLoginDlg dlg(nullptr, kFinanceClient, &para, &sysDate, &finDate, iniFile);
  dlg.show();
  Fill(dlg, "127.0.0.1", Port().c_str(), "admin", "wrong");
  dlg.GetDlgItem<QPushButton>(ui::IDOK)->click();
  ASSERT_EQ(messages.Texts(), QStringList{"密码不正确！"});
  EXPECT_EQ(messages.Messages()[0].caption, "提示");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(para.MemberId, 0);
  EXPECT_TRUE(sysDate.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(iniFile)));

  Fill(dlg, nullptr, nullptr, nullptr, "pw");
  dlg.GetDlgItem<QPushButton>(ui::IDOK)->click();
  EXPECT_EQ(dlg.result(), ui::IDOK);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_GT(para.MemberId, 0);
}

// Inputs that cannot make a connection record are refused before anything is sent, each
// with its message; and the finance client is refused by the server while the accounts are
// not established.
TEST_F(LoginDlgTest, BadInputsAreRefusedBeforeAnyRequest) {
  struct Case {
    const char* server;
    const char* requestPort;
    const char* notifyPort;
    const char* user;
    const char* message;
  } cases[] = {
      {"300.0.0.1", "6666", "6668", "admin", kLoginBadAddressText},
      {"127.0.0", "6666", "6668", "admin", kLoginBadAddressText},
      {"localhost", "6666", "6668", "admin", kLoginBadAddressText},
      // The network code refuses leading zeros: the login once let them through, and every
      // request then failed as "unreachable" instead of the address being refused here.
      {"192.168.001.010", "6666", "6668", "admin", kLoginBadAddressText},
      {"127.0.0.01", "6666", "6668", "admin", kLoginBadAddressText},
      {"127.0.0.1", "0", "6668", "admin", kLoginBadPortText},
      {"127.0.0.1", "6666", "65536", "admin", kLoginBadPortText},
      {"127.0.0.1", "66a6", "6668", "admin", kLoginBadPortText},
      {"127.0.0.1", "6666", "6668", "  ", kLoginNoUserText},
  };
  for (const auto& c : cases) {
    ui::MessageRecorder messages;
    CLoginDlg dlg(nullptr, kFinanceClient, &para, &sysDate, &finDate, iniFile);
    dlg.show();
    Fill(dlg, c.server, c.requestPort, c.user, "pw", c.notifyPort);
    dlg.GetDlgItem<QPushButton>(ui::IDOK)->click();
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.server << c.requestPort;
    EXPECT_TRUE(dlg.isVisible());
  }
  EXPECT_TRUE(server.MonitorLines().empty());  // nothing reached the server

  testing::TestServer fresh;  // accounts not yet established
  ui::MessageRecorder messages;
  CLoginDlg dlg(nullptr, kFinanceClient, &para, &sysDate, &finDate, iniFile);
  dlg.show();
  Fill(dlg, "127.0.0.1", std::to_string(fresh.requestPort()).c_str(), "admin", "pw");
  dlg.GetDlgItem<QPushButton>(ui::IDOK)->click();
  EXPECT_EQ(messages.Texts(), QStringList{"系统还没有财务建帐，不能登录！"});
}

// The warehouse client changes the password here: the server must take the new one at once
// and the record must sign the next requests with it.
TEST_F(LoginDlgTest, PasswordDialogChangesThePasswordOnTheServerAndInTheRecord) {
  ui::MessageRecorder messages;
  CLoginDlg login(nullptr, kFinanceClient, &para, &sysDate, &finDate, iniFile);
  login.show();
  Fill(login, "127.0.0.1", Port().c_str(), "admin", "pw");
  login.GetDlgItem<QPushButton>(ui::IDOK)->click();
  ASSERT_EQ(login.result(), ui::IDOK);

  auto change = [&](const char* old, const char* pw, const char* confirm) {
    CModifyCurUserPwdDlg dlg(nullptr, &para);
    dlg.show();
    dlg.GetDlgItem<QLineEdit>(IDC_PWD_OLD)->setText(old);
    dlg.GetDlgItem<QLineEdit>(IDC_PWD_NEW)->setText(QString::fromUtf8(pw));
    dlg.GetDlgItem<QLineEdit>(IDC_PWD_CONFIRM)->setText(QString::fromUtf8(confirm));
    dlg.GetDlgItem<QPushButton>(ui::IDOK)->click();
    return dlg.result();
  };
  EXPECT_NE(change("pw", "新密码1", "新密码2"), ui::IDOK);
  EXPECT_NE(change("nope", "新密码1", "新密码1"), ui::IDOK);
  EXPECT_EQ(messages.Texts(), (QStringList{kPwdMismatchText, "密码不正确！"}));
  EXPECT_EQ(ParaText(para.Password), "pw");

  messages.Clear();
  EXPECT_EQ(change("pw", "新密码1", "新密码1"), ui::IDOK);
  EXPECT_EQ(messages.Texts(), QStringList{kPwdChangedText});
  EXPECT_EQ(ParaText(para.Password), "新密码1");
  EXPECT_EQ(clientnet::RequestLogin(para, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr).status, 1);
  _NETSERVICE_PARA old = para;
  clientnet::SetParaText(old.Password, "pw");
  EXPECT_EQ(clientnet::RequestLogin(old, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr).message, "密码不正确！");
}

}  // namespace
}  // namespace velk::clientui
