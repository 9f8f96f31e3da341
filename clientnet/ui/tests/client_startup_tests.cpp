// The shared client start-up in-process against the real server core: the login is driven
// by the dialog driver, the main window runs with the notification thread, notice 998
// renews the session (a refused renewal changes nothing), and the program ends cleanly when
// the window closes.
#include "clientnet/ui/client_startup.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <set>

#include "clientnet/account_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/refresh_round.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/login_dlg.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/server_password_dlg.h"
#include "platform/clock/test_time.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/test_server.h"
#include "wire/notices.h"
#include "wire/requests.h"

namespace velk::clientui {
namespace {

using ui::testing::App;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using ui::testing::WaitUntil;

class ClientStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    server.MarkAccountsEstablished();
    ASSERT_TRUE(dir.isValid());
    program.login = {"Velk示例登录", "VelkSample", '5', "0.40"};
    program.settingsFile = dir.filePath("velk.ini").toStdString();
  }

  // Types the server, the ports and the user into the login and signs in.
  void SignInWith(DialogDriver& driver, const char* password) {
    driver.OnNext<CLoginDlg>([this, password](DialogAt<CLoginDlg>& d) {
      d.SetText(IDC_LOGIN_SERVER, "127.0.0.1");
      d.SetText(IDC_LOGIN_REQUEST_PORT, QString::number(server.requestPort()));
      d.SetText(IDC_LOGIN_NOTIFY_PORT, QString::number(server.notifyPort()));
      d.Type(IDC_LOGIN_USER, "admin");
      d.Type(IDC_LOGIN_PASSWORD, password);
      d.Click(ui::IDOK);
      if (d->isVisible()) d.Click(ui::IDCANCEL);  // refused: end the start-up
    });
  }

  // The ports the channel's clients registered from: an earlier program's registration stays
  // listed after it ended, until a heartbeat or a notice finds it closed.
  std::set<std::uint16_t> RegisteredPorts() {
    std::set<std::uint16_t> ports;
    for (const velk::server::NotifyClient& c : server.notify().Clients()) ports.insert(c.port);
    return ports;
  }
  // Whether a client registered since `before` was taken: the program's own notification
  // thread, which a notice must reach.
  bool RegisteredSince(const std::set<std::uint16_t>& before) {
    for (std::uint16_t port : RegisteredPorts())
      if (before.count(port) == 0) return true;
    return false;
  }

  velk::testing::TestServer server;
  QTemporaryDir dir;
  ClientProgram program;
};

// Every client program runs this: the main window must get the signed-in session, hear the
// server's notices, and renew its session timestamp when the server announces a new day
// (998), or every request after midnight fails with -5 until a restart.
TEST_F(ClientStartupTest, SignsInRunsTheMainWindowWithNoticesAndRenewsTheSessionOn998) {
  DialogDriver driver;
  SignInWith(driver, "pw");
  int renewals = 0;
  std::string before;
  program.beforeMainWindow = [&](ClientSession& s) { before = s.finDate; };
  program.onSessionRenewed = [&](ClientSession&) { ++renewals; };
  program.makeMainWindow = [&](ClientSession& s) {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QString::fromStdString("示例 - " + clientnet::ParaText(s.para.UserName)));
    QTimer::singleShot(0, window.get(), [&, w = window.get()] {
      EXPECT_TRUE(w->isVisible());
      ASSERT_TRUE(WaitUntil([&] { return !server.notify().Clients().empty(); }));
      server.notify().PostNotice(wire::NOTICE_SESSION);
      EXPECT_TRUE(WaitUntil([&] { return renewals == 1; }));
      EXPECT_EQ(clientnet::RequestLogin(s.para, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr).status, 1);
      ui::testing::Controls(w).SaveScreenshot("client_startup_main_window");
      w->close();
    });
    return window;
  };
  EXPECT_EQ(RunClient(program), 0);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(renewals, 1);
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// A renewal the server refuses (the password was changed since the login, by another program
// of the same user) asks once for the password the server holds now. Not given, the session's
// timestamp and dates stay as they were and the program's hook does not run; given, the
// renewal is made with it, and the session signs with it from then on. (The second case's 998
// was once posted while only the first case's program, ended, was still listed on the channel:
// on a loaded machine the program registered after it and was never asked. Each case waits
// for its own program's registration.)
TEST_F(ClientStartupTest, ARefusedRenewalAsksForTheServersPasswordAndLeavesTheSessionAsItWasWithoutIt) {
  struct Case {
    const char* name;
    const char* typed;  // nullptr: 取消
  };
  for (const Case& c : {Case{"not given", nullptr}, Case{"given", "elsewhere"}}) {
    SCOPED_TRACE(c.name);
    program.settingsFile = dir.filePath(QString::fromUtf8(c.name) + ".ini").toStdString();  // no user remembered
    DialogDriver driver;
    SignInWith(driver, "pw");
    driver.OnNext<CServerPasswordDlg>([&](DialogAt<CServerPasswordDlg>& d) {
      if (c.typed == nullptr) {
        d.Click(ui::IDCANCEL);
        return;
      }
      d.Type(IDC_SERVER_PASSWORD, c.typed);
      d.Click(ui::IDOK);
    });
    int renewals = 0;
    program.onSessionRenewed = [&](ClientSession&) { ++renewals; };
    const std::set<std::uint16_t> registeredBefore = RegisteredPorts();
    program.makeMainWindow = [&](ClientSession& s) {
      auto window = std::make_unique<QMainWindow>();
      QTimer::singleShot(0, window.get(), [&, w = window.get()] {
        EXPECT_TRUE(WaitUntil([&] { return RegisteredSince(registeredBefore); }));
        const ClientSession before = s;
        EXPECT_GE(clientnet::RequestChangePassword(s.para, "elsewhere").status, 0);  // as another program
        server.notify().PostNotice(wire::NOTICE_SESSION);
        EXPECT_TRUE(WaitUntil([&] { return driver.AllDone(); }));  // asked
        EXPECT_TRUE(WaitUntil([&] { return renewals == (c.typed ? 1 : 0); }));
        EXPECT_EQ(clientnet::ParaText(s.para.Timestamp) == clientnet::ParaText(before.para.Timestamp), !c.typed);
        EXPECT_EQ(clientnet::ParaText(s.para.Password), c.typed ? c.typed : "pw");
        EXPECT_EQ(s.sysDate, before.sysDate);
        EXPECT_EQ(s.finDate, before.finDate);
        clientnet::_NETSERVICE_PARA elsewhere = s.para;
        clientnet::SetParaText(elsewhere.Password, "elsewhere");
        const clientnet::_NET_RESULT restored = clientnet::RequestChangePassword(elsewhere, "pw");
        EXPECT_GE(restored.status, 0) << restored.message;  // the next case's login
        w->close();
      });
      return window;
    };
    EXPECT_EQ(RunClient(program), 0);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
  }
}

// A query that needs a valid session: the chart of accounts.
int Query(const ClientSession& session) {
  std::vector<clientnet::_LEDGER_ITEM> ledgers;
  return clientnet::RequestLedgerList(session.para, "CUR", 0, &ledgers).status;
}

// A window of the program that queries the server on every notice, as the pages do; it
// keeps the codes it got and the status of each query.
class QueryingWindow : public QMainWindow {
 public:
  explicit QueryingWindow(ClientSession& session) : m_session(session) {}
  std::vector<int> codes;
  std::vector<int> statuses;

 protected:
  void customEvent(QEvent* event) override {
    const ui::NoticeSet* notices = ui::NoticesOf(event);
    if (notices == nullptr) return;
    codes.insert(codes.end(), notices->Codes().begin(), notices->Codes().end());
    statuses.push_back(Query(m_session));
  }

 private:
  ClientSession& m_session;
};

// The start-up on a server whose clock is pinned, the main window a QueryingWindow; `act`
// runs once the notification thread is registered. The session's time-out is one second,
// so that the notification thread notices a lost channel within a second.
class ClientStartupOnPinnedClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock::PinClock(clock::At(2024, 3, 4, 23, 0));
    server = std::make_unique<velk::testing::TestServer>();
    server->MarkAccountsEstablished();
    program.login = {"Velk示例登录", "VelkSample", '5', "0.40"};
    program.settingsFile = dir.filePath("velk.ini").toStdString();
  }
  void TearDown() override {
    server.reset();
    clock::SetClockForTesting({});
  }
  // requestPort: the port the program sends its requests to (0: the server's own).
  void Run(const std::function<void(QueryingWindow&, ClientSession&)>& act, std::uint16_t requestPort = 0) {
    driver.OnNext<CLoginDlg>([this, requestPort](DialogAt<CLoginDlg>& d) {
      d.SetText(IDC_LOGIN_SERVER, "127.0.0.1");
      d.SetText(IDC_LOGIN_REQUEST_PORT, QString::number(requestPort != 0 ? requestPort : server->requestPort()));
      d.SetText(IDC_LOGIN_NOTIFY_PORT, QString::number(server->notifyPort()));
      d.Type(IDC_LOGIN_USER, "admin");
      d.Type(IDC_LOGIN_PASSWORD, "pw");
      d.Click(ui::IDOK);
    });
    program.makeMainWindow = [&](ClientSession& s) {
      s.para.TimeOut = 1;
      auto window = std::make_unique<QueryingWindow>(s);
      QTimer::singleShot(0, window.get(), [&, w = window.get()] {
        ASSERT_TRUE(WaitUntil([&] { return !server->notify().Clients().empty(); }));
        act(*w, s);
        w->close();
      });
      return window;
    };
    EXPECT_EQ(RunClient(program), 0);
    EXPECT_TRUE(driver.AllDone());
  }
  // The first request of the server's new day: it stores the day and posts 998.
  void FirstRequestOfTheDay(const clock::DateTime& day) {
    clock::PinClock(day);
    EXPECT_TRUE(server->Request(wire::REQ_YEAR_LIST).ok);
  }

  QApplication* app = App();  // before the driver's timers
  std::unique_ptr<velk::testing::TestServer> server;
  QTemporaryDir dir;
  ClientProgram program;
  DialogDriver driver;
};

// After midnight every window that queried on 998 was refused "时间戳已过期，请重新登录！": it
// queried with the old day's timestamp before the session was renewed. The renewal comes
// first, so every query on 998 is served.
TEST_F(ClientStartupOnPinnedClockTest, ANewDayRenewsTheSessionBeforeAnyWindowQueries) {
  Run([&](QueryingWindow& w, ClientSession& s) {
    FirstRequestOfTheDay(clock::At(2024, 3, 5, 0, 1));
    ASSERT_TRUE(WaitUntil([&] { return !w.statuses.empty(); }));
    EXPECT_EQ(w.codes, std::vector<int>{wire::NOTICE_SESSION});
    EXPECT_GE(w.statuses.front(), 0);
    EXPECT_EQ(s.sysDate, "2024-03-05");
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// A server restarted on a new day sent its 998 to nobody: the clients reconnected later and
// were refused on every request until they were restarted. Registering again renews the
// session and refreshes every window as 998 does, whether the server came back on the same
// day or on a new one.
TEST_F(ClientStartupOnPinnedClockTest, ARestartedServerIsCaughtUpWithWhenTheClientRegistersAgain) {
  Run([&](QueryingWindow& w, ClientSession& s) {
    server->Restart();
    ASSERT_TRUE(WaitUntil([&] { return !w.codes.empty(); }, 5000)) << "no refresh after the restart";
    EXPECT_EQ(w.codes, std::vector<int>{wire::NOTICE_SESSION});
    EXPECT_GE(w.statuses.back(), 0);
    w.codes.clear();

    server->Stop();
    clock::PinClock(clock::At(2024, 3, 5, 0, 1));
    server->Restart();
    FirstRequestOfTheDay(clock::At(2024, 3, 5, 0, 1));  // its 998 reaches nobody yet
    ASSERT_TRUE(WaitUntil([&] { return !w.codes.empty(); }, 5000)) << "no refresh after the restart";
    EXPECT_GE(w.statuses.back(), 0);
    EXPECT_EQ(s.sysDate, "2024-03-05");
    EXPECT_GE(Query(s), 0);
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// An earlier notice's refresh met a server that did not answer and its message box waited
// for the user (an event loop of its own) while the server came back and moved on to a new
// day: the 998 delivered inside that box was taken as part of the old refresh, its renewal
// failed at once with the old failure, and the program stayed on the old day's session,
// refused on every request. A notice delivered meanwhile is a refresh of its own.
TEST_F(ClientStartupOnPinnedClockTest, ANoticeDeliveredWhileAnEarlierRefreshWaitsIsARefreshOfItsOwn) {
  Run([&](QueryingWindow& w, ClientSession& s) {
    const clientnet::RefreshRound waiting;  // the earlier refresh, its box still open
    clientnet::_NET_RESULT lost{-1, clientnet::MSG_NO_RESPONSE, {}};
    lost.failure = clientnet::NetFailure::kUnsent;
    clientnet::RefreshRound::Note(lost);
    FirstRequestOfTheDay(clock::At(2024, 3, 5, 0, 1));
    ASSERT_TRUE(WaitUntil([&] { return !w.statuses.empty(); }));  // delivered in the waiting loop
    EXPECT_EQ(s.sysDate, "2024-03-05");
    EXPECT_EQ(w.codes, std::vector<int>{wire::NOTICE_SESSION});
    EXPECT_GE(w.statuses.front(), 0);
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// On notice 998 the renewal's request got no answer (the request port stalled while the
// notification channel stayed up) and the program stayed on the old day's session: once the
// server answered again every request was refused "时间戳已过期，请重新登录！" until a restart.
// The failed renewal is made before the program's next request, which then goes out on the
// renewed session, and the windows hear 998 again. While the server still stalls, that
// request is not sent after the renewal's time-out: one time-out for both.
TEST_F(ClientStartupOnPinnedClockTest, ARenewalThatGotNoAnswerIsMadeBeforeTheNextRequest) {
  velk::testing::HoldingProxy proxy(server->requestPort());
  int renewals = 0;  // what shows the days follows each
  program.onSessionRenewed = [&](ClientSession&) { ++renewals; };
  Run(
      [&](QueryingWindow& w, ClientSession& s) {
        proxy.Freeze(true);
        FirstRequestOfTheDay(clock::At(2024, 3, 5, 0, 1));
        ASSERT_TRUE(WaitUntil([&] { return !w.statuses.empty(); }, 5000));
        EXPECT_LT(w.statuses.front(), 0);
        EXPECT_EQ(s.sysDate, "2024-03-04");
        EXPECT_EQ(renewals, 0);

        const int connections = proxy.Connections();
        EXPECT_LT(Query(s), 0);
        EXPECT_EQ(proxy.Connections() - connections, 1) << "the query went out after the renewal's time-out";

        proxy.Freeze(false);
        EXPECT_GE(Query(s), 0);
        EXPECT_EQ(s.sysDate, "2024-03-05");
        EXPECT_EQ(renewals, 1);
        ASSERT_TRUE(WaitUntil([&] { return w.codes.size() == 2; }));
        EXPECT_EQ(w.codes.back(), wire::NOTICE_SESSION);
        EXPECT_GE(w.statuses.back(), 0);
      },
      proxy.port());
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// While the box of a lost answer waited for the user, the notices of the change refreshed the
// windows through the server that had just not answered: the refresh waited out a time-out
// behind the box, was made again once the box was answered, another time-out, and was said
// in a box of its own. Notices that come behind a box while the server leaves the program's
// last request unanswered reach no window and send nothing, then or once the box is
// answered; the windows hear them once the server answers a request again.
TEST_F(ClientStartupOnPinnedClockTest, NoticesBehindABoxWhileTheServerDoesNotAnswerWaitUntilItAnswers) {
  velk::testing::HoldingProxy proxy(server->requestPort());
  Run(
      [&](QueryingWindow& w, ClientSession& s) {
        proxy.Freeze(true);
        EXPECT_LT(Query(s), 0);
        const int connections = proxy.Connections();
        driver.Messages().PushAnswer(ui::IDOK, [&] {
          ui::PostNotice(wire::NOTICE_BILLS);
          ui::testing::ProcessEventsFor(2 * ui::kGatherLimitMs);  // due while the box is open
        });
        ui::MessageBox(&w, QString::fromUtf8(clientnet::kAnswerLostText));
        ui::testing::ProcessEventsFor(1500);  // a refresh after the box would have timed out by now
        EXPECT_TRUE(w.codes.empty());
        EXPECT_EQ(proxy.Connections(), connections) << "a refresh was sent";

        proxy.Freeze(false);
        EXPECT_GE(Query(s), 0);
        ASSERT_TRUE(WaitUntil([&] { return !w.codes.empty(); }));
        EXPECT_EQ(w.codes, std::vector<int>{wire::NOTICE_BILLS});
        EXPECT_GE(w.statuses.back(), 0);
      },
      proxy.port());
  EXPECT_EQ(driver.Messages().Count(), 1) << driver.Messages().Texts().join("|").toStdString();
}

// Every window reaches the signed-in session and the settings through the program's
// context: the start-up installs it after the sign-in, before the program's first hook, on
// the program's settings file and section, and removes it when the program ends.
TEST_F(ClientStartupTest, InstallsTheProgramsContextFromTheSignInToTheEnd) {
  DialogDriver driver;
  SignInWith(driver, "pw");
  bool installedBefore = false;
  program.beforeMainWindow = [&](ClientSession& s) { installedBefore = HasProgram() && &Program().Session() == &s; };
  program.makeMainWindow = [&](ClientSession& s) {
    EXPECT_EQ(&Program().Session(), &s);
    EXPECT_EQ(Program().SettingsFile(), program.settingsFile);
    EXPECT_EQ(Program().Section(), "VelkSample");
    EXPECT_EQ(UserName(), "admin");
    EXPECT_EQ(FinDate(), s.finDate);
    auto window = std::make_unique<QMainWindow>();
    QTimer::singleShot(0, window.get(), [w = window.get()] { w->close(); });
    return window;
  };
  EXPECT_FALSE(HasProgram());
  EXPECT_EQ(RunClient(program), 0);
  EXPECT_TRUE(installedBefore);
  EXPECT_FALSE(HasProgram());
}

// A cancelled login ends the program at once: no main window, no message, exit code 0.
TEST_F(ClientStartupTest, ACancelledLoginEndsWithoutAWindowOrAMessage) {
  DialogDriver driver;
  driver.OnNext<CLoginDlg>([](auto& d) { d.PressEscape(); });
  bool made = false;
  program.makeMainWindow = [&](ClientSession&) {
    made = true;
    return std::make_unique<QMainWindow>();
  };
  EXPECT_EQ(RunClient(program), 0);
  EXPECT_FALSE(made);
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// A failed request reaches the user as the server's own words under "提示"; a success shows
// nothing.
TEST(NetResultBoxTest, AFailedResultShowsTheServersTextUnderTheUsualCaption) {
  App();
  ui::MessageRecorder messages;
  EXPECT_FALSE(ShowIfFailed(nullptr, clientnet::_NET_RESULT{0, "", {}}));
  EXPECT_TRUE(ShowIfFailed(nullptr, clientnet::_NET_RESULT{-5050102, "凭证借方金额与贷方金额不相等，不能保存！", {}}));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages.Messages()[0].text, "凭证借方金额与贷方金额不相等，不能保存！");
  EXPECT_EQ(messages.Messages()[0].caption, "提示");
  EXPECT_EQ(messages.Messages()[0].type, ui::MB_OK | ui::MB_ICONINFORMATION);
}

// One notice's refresh met a hung server in every window: the user got a box for each
// window. Inside a refresh round a network failure is said once; a server's refusal is
// said each time, and after the round the next failure is said again.
TEST(NetResultBoxTest, ANetworkFailureIsShownOncePerRefreshRound) {
  App();
  ui::MessageRecorder messages;
  clientnet::_NET_RESULT lost{-1, "网络通讯失败：未收到服务器的响应！", {}};
  lost.failure = clientnet::NetFailure::kUnsent;
  const clientnet::_NET_RESULT refused{-5, "时间戳已过期，请重新登录！", {}};
  {
    clientnet::RefreshRound round;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ShowIfFailed(nullptr, lost));
    EXPECT_TRUE(ShowIfFailed(nullptr, refused));
    EXPECT_TRUE(ShowIfFailed(nullptr, refused));
  }
  EXPECT_TRUE(ShowIfFailed(nullptr, lost));
  EXPECT_EQ(messages.Texts(), (QStringList{"网络通讯失败：未收到服务器的响应！", "时间戳已过期，请重新登录！",
                                           "时间戳已过期，请重新登录！", "网络通讯失败：未收到服务器的响应！"}));
}

}  // namespace
}  // namespace velk::clientui
