// A password changed in another program of the same user: the server refused every request
// this program sent "密码不正确！", a box per click with no way on. The program's context asks
// once for the password the server holds now, sends the refused request again with it and
// signs with it from then on; not given, it says to sign in again and does not ask again.
#include "clientnet/ui/server_password_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <string>
#include <vector>

#include "clientnet/login_requests.h"
#include "clientnet/password_doubt.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/test_server.h"
#include "wire/status.h"

namespace velk::clientui {
namespace {

using ui::testing::DialogAt;
using ui::testing::DialogDriver;

// The words the dialog shows.
QString Words(const DialogAt<CServerPasswordDlg>& d) {
  for (const QLabel* label : d->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("另一个程序"))) return label->text();
  return {};
}

TEST(ServerPasswordTest, APasswordChangedElsewhereIsAskedForOnceAndSignsTheProgramFromThenOn) {
  struct Case {
    const char* name;
    std::vector<const char*> typed;  // one per time asked; nullptr: 取消
    bool answered;
  };
  const Case cases[] = {
      {"given", {"elsewhere"}, true},
      {"a wrong one first, then given", {"wrong", "elsewhere"}, true},
      {"not given", {nullptr}, false},
  };
  ui::testing::App();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    velk::testing::TestServer server;
    server.MarkAccountsEstablished();
    ClientSession session = testing::SignInClient(server.requestPort(), server.userName, server.password, '5');
    testing::InstalledProgram program(session, "Quorvel");
    // Another program of the same user changes the password.
    ASSERT_GE(clientnet::RequestChangePassword(session.para, "elsewhere").status, 0);

    DialogDriver driver;
    std::vector<QString> asked;
    for (const char* typed : c.typed) {
      driver.OnNext<CServerPasswordDlg>([&, typed](DialogAt<CServerPasswordDlg>& d) {
        asked.push_back(Words(d));
        if (asked.size() == 1) d.SaveScreenshot("server_password_asked");
        if (typed == nullptr) {
          d.Click(ui::IDCANCEL);
          return;
        }
        d.Type(IDC_SERVER_PASSWORD, typed);
        d.Click(ui::IDOK);
      });
    }
    const auto click = [] {  // any request the program sends
      return clientnet::RequestLogin(NetPara(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    const clientnet::_NET_RESULT first = click();
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
    std::vector<QString> words = {QString::fromUtf8(kServerPasswordText)};
    if (c.typed.size() > 1) words.push_back(QString::fromUtf8(kServerPasswordAgainText));
    EXPECT_EQ(asked, words);
    EXPECT_EQ(first.status >= 0, c.answered) << first.message;
    if (!c.answered) {
      EXPECT_EQ(first.status, wire::RESULT_BAD_PASSWORD);
      EXPECT_EQ(first.message, clientnet::kSignInAgainText);
    }
    EXPECT_EQ(clientnet::ParaText(NetPara().Password), c.answered ? "elsewhere" : server.password);

    // The next click: answered, or said the same way; never asked again.
    const clientnet::_NET_RESULT next = click();
    EXPECT_EQ(next.status >= 0, c.answered) << next.message;
    if (!c.answered) {
      EXPECT_EQ(next.message, clientnet::kSignInAgainText);
    }
    EXPECT_EQ(asked.size(), c.typed.size());
    EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
  }
}

}  // namespace
}  // namespace velk::clientui
