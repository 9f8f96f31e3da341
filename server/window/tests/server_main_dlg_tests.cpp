// The server window with its real server on loopback: what it shows (status line, monitor
// with masked passwords, client list), its commands, the process watch, a database that
// cannot be opened, and closing while work is under way. One test writes a picture of the
// window to the build tree's screenshots folder (kestrune_window.png) for a person to look at.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <fstream>
#include <functional>
#include <thread>

#include "platform/service/process_list.h"
#include "platform/ui/testing/dialog_driver.h"
#include "server/core/open_refusal.h"
#include "server/window/server_password_dlg.h"
#include "server/window/system_admin_dlg.h"
#include "server/window/tests/window_fixture.h"
#include "wire/status.h"

namespace velk::server::testing {
namespace {

using ui::testing::WaitUntil;

QString MonitorText(CServerMainDlg* w) { return ui::FindCtrl<QPlainTextEdit>(w, IDC_MONITOR)->toPlainText(); }

// The operator reads the server's state from these three controls; the monitor must never
// show a password, and the picture is what a person checks by eye (Chinese text included).
TEST_F(ServerWindowTest, ShowsStatusLineMaskedMonitorAndRegisteredClients) {
  Open();
  ASSERT_TRUE(window->serverRunning());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Velk服务端-网络版"));
  const QString status = ui::FindCtrl<QLineEdit>(window.get(), IDC_STATUS)->text();
  EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^\\d{4}年\\d{2}月\\d{2}日 \\d{2}时\\d{2}分 \\[时钟正常\\] $"))
                  .match(status)
                  .hasMatch())
      << status.toStdString();

  Request(90241, "admin", "hunter2secret");
  Request(90242, "admin", "hunter2secret");
  // The two requests over the start's warning of the built-in key.
  ASSERT_TRUE(WaitUntil([&] { return MonitorText(window.get()).count('\n') == 3; }));
  const QString monitor = MonitorText(window.get());
  EXPECT_FALSE(monitor.contains("hunter2secret"));
  EXPECT_TRUE(monitor.contains(QString::fromUtf8("收到请求包：[")));
  EXPECT_LT(monitor.indexOf("90242"), monitor.indexOf("90241"));  // newest first
  EXPECT_LT(monitor.indexOf("90241"), monitor.indexOf(kBuiltInKeyWarning));

  net::Socket client;
  ASSERT_TRUE(RegisterNotifyClient(window->notifyPort(), client));
  ASSERT_TRUE(WaitUntil([&] {
    window->m_pDBAccess->PostNotice(5);
    return Items(window.get(), IDC_CLIENTS) == QStringList{"127.0.0.1"};
  }));

  ASSERT_TRUE(window->grab().save(velk::ui::testing::ScreenshotPath("kestrune_window")));
}

// A server that encrypts with the key every copy of the program holds used to say nothing.
// The operator reads it in the monitor at every start, until a key of his own is set.
TEST_F(ServerWindowTest, TheMonitorSaysAtEveryStartThatTheKeyIsTheBuiltInOne) {
  for (int start = 0; start < 2; ++start) {
    Open();
    ASSERT_TRUE(window->serverRunning());
    ASSERT_TRUE(WaitUntil([&] { return MonitorText(window.get()).contains(kBuiltInKeyWarning); })) << start;
    window.reset();
  }
  settings.dbPassword = "a key of our own";
  std::filesystem::remove_all(dataDir);  // a new database, made with that key
  Open();
  ASSERT_TRUE(window->serverRunning());
  ASSERT_TRUE(Request(90241).ok);
  ASSERT_TRUE(WaitUntil([&] { return MonitorText(window.get()).contains("90241"); }));
  EXPECT_FALSE(MonitorText(window.get()).contains(kBuiltInKeyWarning));
}

TEST_F(ServerWindowTest, ClearButtonEmptiesTheMonitorAndStateButtonDoesNothing) {
  Open();
  Request(90241);
  ASSERT_TRUE(WaitUntil([&] { return !MonitorText(window.get()).isEmpty(); }));
  Click(window.get(), IDC_CHANGE_SYSTEM_STATE);
  EXPECT_FALSE(MonitorText(window.get()).isEmpty());
  Click(window.get(), IDC_CLEAR_MONITOR);
  EXPECT_TRUE(MonitorText(window.get()).isEmpty());
  Request(90242);
  ASSERT_TRUE(WaitUntil([&] { return MonitorText(window.get()).count('\n') == 1; }));
  EXPECT_EQ(recorder.Count(), 0);
}

// The clock is not this program's to set: the command says where to set it and runs
// nothing.
TEST_F(ServerWindowTest, TheSetTimeCommandTellsHowToSetTheClock) {
  Open();
  auto* setTime = window->findChild<QAction*>(QString::number(ID_SET_SERVER_TIME));
  ASSERT_NE(setTime, nullptr);
  setTime->trigger();
  ASSERT_EQ(recorder.Count(), 1);
  EXPECT_EQ(recorder.Messages()[0].text, QString::fromUtf8(kSetClockWithSystemTools));
  EXPECT_EQ(recorder.Messages()[0].caption, QString::fromUtf8("提示"));
  EXPECT_TRUE(window->serverRunning());
}

// With no ServiceUnit (the README's own setup) "关闭服务", the button and the tray command,
// did nothing and said nothing. It stops the server as closing the window does.
TEST_F(ServerWindowTest, StopServiceWithoutAUnitStopsTheServerAsClosingDoes) {
  const std::function<void()> commands[] = {
      [&] { Click(window.get(), IDC_STOP_SERVICE); },
      [&] { window->findChild<QAction*>(QString::number(IDC_STOP_SERVICE))->trigger(); },
  };
  for (const auto& command : commands) {
    Open();
    ASSERT_TRUE(window->serverRunning());
    const std::uint16_t port = window->requestPort();
    command();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->serverRunning());
    EXPECT_EQ(window->exitCode(), 0);
    net::Socket sock;
    EXPECT_NE(net::Socket::Connect("127.0.0.1", port, 2000, sock), net::IoStatus::Ok);
    window.reset();
  }
  EXPECT_EQ(recorder.Count(), 0);
}

// The service manager's failure to stop the unit was dropped: the operator pressed the button
// and the server went on without a word. It is said, and the window's server goes on.
TEST_F(ServerWindowTest, AUnitTheServiceManagerCannotStopIsSaid) {
  settings.serviceUnit = "velk-no-such-unit-for-tests.service";
  Open();
  Click(window.get(), IDC_STOP_SERVICE);
  ASSERT_EQ(recorder.Count(), 1);
  EXPECT_EQ(recorder.Messages()[0].text,
            QString::fromUtf8(kServiceStopRefusedText).arg("velk-no-such-unit-for-tests.service"));
  EXPECT_EQ(recorder.Messages()[0].caption, QString::fromUtf8("提示"));
  EXPECT_TRUE(window->serverRunning());
  EXPECT_TRUE(Request(90241).ok);
}

// Escape ends the window, and with it the server: nothing listens any more.
TEST_F(ServerWindowTest, EscapeClosesTheWindowAndStopsTheServer) {
  Open();
  const std::uint16_t port = window->requestPort();
  ui::testing::PressKey(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->serverRunning());
  EXPECT_EQ(window->exitCode(), 0);
  net::Socket sock;
  EXPECT_NE(net::Socket::Connect("127.0.0.1", port, 2000, sock), net::IoStatus::Ok);
}

// A database that cannot be opened must stop the start before any port is opened, say why
// in a box (the cause a person can mend, the database's own words below it; it said that
// another process held the database, whatever the cause), and end the program with a
// failure.
TEST_F(ServerWindowTest, DatabaseThatCannotBeOpenedShowsItsCauseAndEnds) {
  std::ofstream(dataDir + "/Current.db") << "not a database\n";
  Open();
  EXPECT_FALSE(window->serverRunning());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->exitCode(), 1);
  ASSERT_EQ(recorder.Count(), 1);
  const QStringList lines = recorder.Messages()[0].text.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << recorder.Messages()[0].text.toStdString();
  EXPECT_EQ(lines[0], QString::fromUtf8(MSG_NOT_A_DATABASE));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("no whole number of pages"))) << lines[1].toStdString();
}

// The server runs only while the watched program runs; with it absent the window ends
// within a second or so, with it present it stays.
TEST_F(ServerWindowTest, ProcessWatchClosesTheWindowWhenTheWatchedProgramIsGone) {
  settings.watchProcess = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  Open();
  ui::testing::ProcessEventsFor(1500);
  EXPECT_TRUE(window->serverRunning());
  window.reset();

  settings.watchProcess = "velk-no-such-program";
  Open();
  EXPECT_TRUE(WaitUntil([&] { return !window->serverRunning(); }, 5000));
  EXPECT_FALSE(window->isVisible());
}

// A stop signal may come while an administration dialog is open: the dialogs are ended
// first, then the server stops, and nothing uses the closed database.
TEST_F(ServerWindowTest, CloseRequestWhileADialogIsOpenEndsTheDialogThenTheServer) {
  Open();
  auto asked = WhenModal<CServerPasswordDlg>([&](CServerPasswordDlg*) { window->RequestClose(); });
  Click(window.get(), IDC_SYSTEM_ADMIN);
  EXPECT_TRUE(asked->ran());
  EXPECT_TRUE(WaitUntil([&] { return !window->serverRunning(); }));
  EXPECT_FALSE(window->isVisible());
}

// Requests and registrations under way must not hold the close for long, and a peer that
// never answers its challenge must not hold it at all.
TEST_F(ServerWindowTest, CloseWithRequestsAndRegistrationsUnderWayEnds) {
  Open();
  net::Socket silent, half;
  ASSERT_EQ(net::Socket::Connect("127.0.0.1", window->notifyPort(), 2000, silent), net::IoStatus::Ok);
  ASSERT_EQ(net::Socket::Connect("127.0.0.1", window->requestPort(), 2000, half), net::IoStatus::Ok);
  half.SendAll("partial", 7, 2000);  // a request header that never completes
  std::atomic<bool> stop{false};
  std::thread load([&] {
    while (!stop) Request(90241);
  });
  ui::testing::ProcessEventsFor(200);
  window->RequestClose();
  EXPECT_TRUE(WaitUntil([&] { return !window->serverRunning(); }));
  stop = true;
  load.join();
}

}  // namespace
}  // namespace velk::server::testing
