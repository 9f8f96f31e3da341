// The notification thread against a scripted notification server on loopback: registration,
// heartbeats, notices delivered as notice events, reconnection, and the start-up failures.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "clientnet/ui/echoscope_thread.h"
#include "platform/net/socket.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/core/notify_server.h"

namespace velk::clientui {
namespace {

using ui::testing::App;
using ui::testing::WaitUntil;

// For the script threads: waits (bounded) until the test's side has got this far.
void WaitUntilFlag(const std::atomic<bool>& flag) {
  for (int i = 0; i < 3000 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class RecordingWindow : public QWidget {
 public:
  std::vector<int> codes;

 protected:
  void customEvent(QEvent* e) override {
    if (const ui::NoticeSet* notices = ui::NoticesOf(e))
      codes.insert(codes.end(), notices->Codes().begin(), notices->Codes().end());
  }
};

class RecordingDlg : public ui::CDialog {
 public:
  using ui::CDialog::CDialog;
  std::vector<int> codes;
  int lastCode = -1;  // the dialog ends when this code arrives

 protected:
  void OnRefreshNotice(const ui::NoticeSet& notices) override {
    codes.insert(codes.end(), notices.Codes().begin(), notices.Codes().end());
    if (notices.Has(lastCode)) EndDialog(ui::IDOK);
  }
};

// The server side of the channel as a test script: accept, challenge, read the answer.
struct ScriptedNotifyServer {
  net::Listener listener;
  ScriptedNotifyServer() { EXPECT_TRUE(listener.Listen(0, "127.0.0.1")); }
  std::uint16_t port() const { return listener.port(); }

  // Accepts the next connection and registers it with the given challenge; returns the
  // client's 8-character answer ("" when none came).
  std::string Register(net::Socket& conn, const char (&challenge)[5]) {
    if (listener.Accept(10000, conn) != net::IoStatus::Ok) return "";
    conn.SendAll(challenge, 4, 5000);
    char answer[8];
    if (conn.RecvAll(answer, sizeof answer, 5000) != net::IoStatus::Ok) return "";
    return std::string(answer, 8);
  }
  static void Send(net::Socket& conn, const std::string& bytes) {
    conn.SendAll(bytes.data(), bytes.size(), 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));  // separate TCP segments
  }
};

// The bill-selection dialog reloads on notices while it runs modally, so a notice must reach
// it as well as the main window. Heartbeats and messages that arrive in pieces must neither
// post anything nor be taken for a broken connection (that would drop the notice behind
// them), and after the server drops the connection the thread must register again, say that
// it did (the notices sent meanwhile are lost, the program makes up for them) and go on.
TEST(CEchoscopeThreadTest, RegistersSurvivesHeartbeatsAndABrokenConnectionAndPostsNoticesToEveryWindow) {
  App();
  ui::MessageRecorder messages;
  ScriptedNotifyServer server;
  std::atomic<bool> dialogOpen{false};
  std::atomic<bool> done{false};
  std::string answer1, answer2;
  std::thread script([&] {
    net::Socket conn1;
    answer1 = server.Register(conn1, "X\x12\x34\x56");
    WaitUntilFlag(dialogOpen);
    for (const char* piece : {"AA", "AA", "AAAA", "ZZZZ", "B", "1", "01", "B 99"})
      ScriptedNotifyServer::Send(conn1, piece);
    conn1.Close();  // broken connection: the client must come back
    net::Socket conn2;
    answer2 = server.Register(conn2, "X\xA0\x0B\xC1");
    ScriptedNotifyServer::Send(conn2, "B998");
    WaitUntilFlag(done);
  });

  RecordingWindow mainWindow;
  mainWindow.show();
  RecordingDlg dlg(&mainWindow);
  dlg.lastCode = 998;
  CEchoscopeThread thread("127.0.0.1", server.port(), 5000);
  ASSERT_TRUE(thread.CreateThread());
  QTimer::singleShot(0, &dlg, [&] { dialogOpen = true; });
  QTimer::singleShot(20000, &dlg, [&] { dlg.EndDialog(ui::IDCANCEL); });  // bound, if lost
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  done = true;
  script.join();

  const std::vector<int> expected = {101, 99, kNoticeRegisteredAgain, 998};
  EXPECT_EQ(dlg.codes, expected);
  ASSERT_TRUE(WaitUntil([&] { return mainWindow.codes.size() >= expected.size(); }));
  EXPECT_EQ(mainWindow.codes, expected);
  EXPECT_EQ(answer1, "36765668");
  EXPECT_EQ(answer2, "ABCBE161");
  EXPECT_EQ(messages.Count(), 0);
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
}

// A server that went silent (no heartbeat within the time-out) must be connected to again,
// or a client behind a dead connection would never hear of a change again. A time-out below
// the heartbeat interval renews a quiet connection that lost nothing: no refresh is asked for.
TEST(CEchoscopeThreadTest, ReconnectsWhenNothingArrivesWithinTheTimeOut) {
  App();
  ScriptedNotifyServer server;
  std::atomic<bool> done{false};
  std::string answer2;
  std::thread script([&] {
    net::Socket conn1, conn2;
    server.Register(conn1, "X\x01\x02\x04");  // then silence, connection kept open
    answer2 = server.Register(conn2, "X\x01\x02\x04");
    ScriptedNotifyServer::Send(conn2, "B130");
    WaitUntilFlag(done);
  });
  RecordingWindow window;
  {
    CEchoscopeThread thread("127.0.0.1", server.port(), 300);
    ASSERT_TRUE(thread.CreateThread());
    EXPECT_TRUE(WaitUntil([&] { return !window.codes.empty(); }, 20000));
  }  // the destructor stops the thread
  done = true;
  script.join();
  EXPECT_EQ(answer2, "03060505");
  EXPECT_EQ(window.codes, std::vector<int>{130});
}

// The server's own side of the channel must admit the thread (its answer in one piece), keep
// it through its heartbeats, and have its notices arrive in order, "B  5" included.
TEST(CEchoscopeThreadTest, RegistersAtTheServersNotificationChannelAndReceivesItsNotices) {
  App();
  server::NotifyOptions options;
  options.heartbeatInterval = std::chrono::milliseconds(20);
  server::NotifyServer channel(options);
  ASSERT_TRUE(channel.Start(0, "127.0.0.1"));
  RecordingWindow window;
  CEchoscopeThread thread("127.0.0.1", channel.port(), 5000);
  ASSERT_TRUE(thread.CreateThread());
  ASSERT_TRUE(WaitUntil([&] { return channel.Clients().size() == 1; }));
  const std::uint16_t registeredFrom = channel.Clients()[0].port;
  ui::testing::ProcessEventsFor(200);  // some heartbeats go by
  channel.PostNotice(101);
  channel.PostNotice(5);
  ASSERT_TRUE(WaitUntil([&] { return window.codes.size() == 2; }));
  EXPECT_EQ(window.codes, (std::vector<int>{101, 5}));
  ASSERT_EQ(channel.Clients().size(), 1u);
  EXPECT_EQ(channel.Clients()[0].port, registeredFrom);  // still the first connection
  thread.Stop();
  channel.Stop();
}

// A server at its client limit (or another service on the port) closes every connection at
// once, before any challenge. The thread must try again only after its time-out: connecting
// again at once would spin, flooding the server with connections and burning a processor.
TEST(CEchoscopeThreadTest, AConnectionClosedBeforeItsChallengeIsTriedAgainOnlyAfterTheTimeOut) {
  App();
  ui::MessageRecorder messages;
  net::Listener listener;
  ASSERT_TRUE(listener.Listen(0, "127.0.0.1"));
  std::atomic<int> accepted{0};
  std::atomic<bool> done{false};
  std::thread closer([&] {
    while (!done) {
      net::Socket conn;  // closed as soon as it is accepted
      if (listener.Accept(10, conn) == net::IoStatus::Ok) ++accepted;
    }
  });
  CEchoscopeThread thread("127.0.0.1", listener.port(), 60000);
  ASSERT_TRUE(thread.CreateThread());
  ASSERT_TRUE(WaitUntil([&] { return accepted.load() >= 1; }));
  ui::testing::ProcessEventsFor(500);
  EXPECT_EQ(accepted.load(), 1);
  EXPECT_TRUE(thread.IsRunning());
  thread.Stop();
  done = true;
  closer.join();
  EXPECT_EQ(messages.Count(), 0);
}

// A client whose notification port is wrong, or whose server is not there at start, says so
// once and goes on without notices; the thread ends instead of spinning.
TEST(CEchoscopeThreadTest, ABadPortOrAFailedFirstConnectionShowsOneMessageAndEndsTheThread) {
  App();
  std::uint16_t closedPort;
  {
    net::Listener probe;
    ASSERT_TRUE(probe.Listen(0, "127.0.0.1"));
    closedPort = probe.port();
  }
  struct Case {
    int port;
    const char* text;
  } cases[] = {
      {0, kEchoscopeBadPortText},
      {65535, kEchoscopeBadPortText},
      {closedPort, kEchoscopeNoConnectText},
  };
  for (const auto& c : cases) {
    ui::MessageRecorder messages;
    CEchoscopeThread thread("127.0.0.1", c.port, 2000);
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(WaitUntil([&] { return messages.Count() == 1 && !thread.IsRunning(); })) << c.port;
    auto shown = messages.Messages();
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(shown[0].caption, "侦听连接失败");
    EXPECT_EQ(shown[0].type, ui::MB_OK | ui::MB_ICONINFORMATION);
  }
}

// Closing the program must not wait for the network: a thread waiting on a silent server
// with a long time-out, or one whose server has gone, stops at once.
TEST(CEchoscopeThreadTest, StopEndsTheThreadWhateverItIsWaitingFor) {
  App();
  ScriptedNotifyServer server;
  CEchoscopeThread thread("127.0.0.1", server.port(), 600000);
  ASSERT_TRUE(thread.CreateThread());
  net::Socket conn;
  ASSERT_EQ(server.Register(conn, "X\x01\x02\x04"), "03060505");
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
}

}  // namespace
}  // namespace velk::clientui
