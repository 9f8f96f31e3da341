// The notification channel over loopback TCP: the challenge and its answer, heartbeats and
// notices in posting order, the refusals, and that one slow, silent or vanished peer never
// holds up the others.
#include "server/core/notify_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/test_time.h"
#include "platform/net/descriptor_limit.h"
#include "platform/net/poller.h"
#include "platform/net/socket.h"
#include "server/core/admin_operations.h"
#include "server/testing/from_address.h"
#include "server/testing/test_server.h"
#include "wire/notices.h"
#include "wire/notify_messages.h"
#include "wire/requests.h"

namespace velk::server {
namespace {

using namespace std::chrono_literals;
using net::IoStatus;
using net::Socket;
using wire::kHeartbeat;
using wire::NoticeMessage;
using wire::RegistrationAnswer;

constexpr int kWaitMs = 10000;  // a bound on waits that end at once when all is well

constexpr int kNoBound = -1;  // waits for the condition itself (ctest's time-out bounds it)

bool Eventually(const std::function<bool()>& condition, int boundMs = kWaitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (boundMs < 0 || std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

// A client of the channel, as a client program's notification thread talks to it.
struct Peer {
  Socket sock;
  unsigned char challenge[4] = {};

  // A receive buffer is set before connecting: the window offered when connecting is never
  // taken back, so a buffer made small later still takes that much.
  bool ConnectAndReadChallenge(std::uint16_t port, int receiveBuffer = 0, int waitMs = kWaitMs) {
    if (receiveBuffer > 0) {
      if (!ConnectWithReceiveBuffer(port, receiveBuffer)) return false;
    } else if (Socket::Connect("127.0.0.1", port, waitMs, sock) != IoStatus::Ok) {
      return false;
    }
    return sock.RecvAll(challenge, 4, waitMs) == IoStatus::Ok && challenge[0] == 'X';
  }
  bool ConnectWithReceiveBuffer(std::uint16_t port, int receiveBuffer) {
    sock = Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ::setsockopt(sock.fd(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(sock.fd(), reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  std::string Answer() const { return RegistrationAnswer(challenge[1], challenge[2], challenge[3]); }
  bool Send(const std::string& bytes, int waitMs = kWaitMs) {
    return sock.SendAll(bytes.data(), bytes.size(), waitMs) == IoStatus::Ok;
  }
  bool Register(std::uint16_t port, int receiveBuffer = 0, int waitMs = kWaitMs) {
    return ConnectAndReadChallenge(port, receiveBuffer, waitMs) && Send(Answer(), waitMs);
  }
  // From another loopback address (from_address.h).
  bool RegisterFrom(const std::string& from, std::uint16_t port) {
    sock = velk::testing::ConnectFrom(from, port, kWaitMs);
    return sock.valid() && sock.RecvAll(challenge, 4, kWaitMs) == IoStatus::Ok && challenge[0] == 'X' && Send(Answer());
  }
  // The next 4-byte message, or "" when the connection ended or nothing came in time.
  std::string Next(int timeoutMs = kWaitMs) {
    char m[4];
    if (sock.RecvAll(m, 4, timeoutMs) != IoStatus::Ok) return {};
    return std::string(m, 4);
  }
  // The next notice, skipping heartbeats.
  std::string NextNotice() {
    for (;;) {
      std::string m = Next();
      if (m != kHeartbeat) return m;
    }
  }
  // True once the server has closed the connection (reads give end of stream or reset).
  bool ClosedByServer() {
    for (;;) {
      char b[64];
      std::size_t got = 0;
      IoStatus st = sock.RecvSome(b, sizeof b, kWaitMs, got);
      if (st == IoStatus::Closed) return true;
      if (st != IoStatus::Ok) return false;
      if (std::string(b, got).find("AAAA") != std::string::npos) return false;  // admitted
    }
  }
  bool StillOpen() { return sock.WaitReadable(0) == IoStatus::Timeout; }
};

class NotifyServerTest : public ::testing::Test {
 protected:
  void StartWith(NotifyOptions options) {
    server = std::make_unique<NotifyServer>(options);
    ASSERT_TRUE(server->Start(0, "127.0.0.1"));
  }
  bool RegisteredCountIs(std::size_t n, int boundMs = kWaitMs) {
    return Eventually([&] { return server->Clients().size() == n; }, boundMs);
  }
  // By the peer's own port, which the server lists beside the address.
  bool IsRegistered(const Peer& peer) {
    sockaddr_in own{};
    socklen_t size = sizeof own;
    ::getsockname(peer.sock.fd(), reinterpret_cast<sockaddr*>(&own), &size);
    for (const NotifyClient& c : server->Clients())
      if (c.port == ntohs(own.sin_port)) return true;
    return false;
  }
  std::mutex shownMutex;  // what the sent sink saw last (before server: outlives it)
  std::vector<std::string> shown;
  std::unique_ptr<NotifyServer> server;
};

NotifyOptions FastBeat() {
  NotifyOptions o;
  o.heartbeatInterval = 50ms;
  return o;
}

// Clients refresh their windows from these messages: a lost or reordered notice leaves a
// client showing stale data.
TEST_F(NotifyServerTest, RegisteredClientGetsHeartbeatsAndEveryNoticeInPostingOrder) {
  StartWith(FastBeat());
  Peer peer;
  ASSERT_TRUE(peer.Register(server->port()));
  EXPECT_EQ(peer.Next(), "AAAA");
  EXPECT_EQ(peer.Next(), "AAAA");
  ASSERT_TRUE(RegisteredCountIs(1));
  for (int code = 1; code <= 300; ++code) server->PostNotice(code);
  for (int code = 1; code <= 300; ++code) ASSERT_EQ(peer.NextNotice(), NoticeMessage(code));
  ASSERT_EQ(server->Clients().size(), 1u);
  EXPECT_EQ(server->Clients()[0].address, "127.0.0.1");
}

// Only a client that proves it speaks the protocol may take a slot; every refusal closes
// the connection without a word and never admits it.
TEST_F(NotifyServerTest, WrongShortOrSplitAnswersAreClosedWithoutAdmission) {
  StartWith(FastBeat());
  struct Case {
    const char* name;
    std::function<void(Peer&)> answer;
  };
  const std::vector<Case> cases = {
      {"wrong digits", [](Peer& p) { p.Send("00000000"); }},
      {"lower case",
       [](Peer& p) {
         std::string a = p.Answer();
         for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         if (a == p.Answer()) a[0] = 'x';  // all digits: make it wrong anyway
         p.Send(a);
       }},
      {"short", [](Peer& p) { p.Send(p.Answer().substr(0, 5)); }},
      {"split",
       [](Peer& p) {
         const std::string a = p.Answer();
         p.Send(a.substr(0, 4));
         std::this_thread::sleep_for(200ms);
         p.Send(a.substr(4));  // may fail: the server may have closed already
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer peer;
    ASSERT_TRUE(peer.ConnectAndReadChallenge(server->port()));
    c.answer(peer);
    EXPECT_TRUE(peer.ClosedByServer());
  }
  EXPECT_TRUE(server->Clients().empty());
}

// A peer that never answers must lose its connection at the deadline; one that answers
// after it is refused like a wrong answer.
TEST_F(NotifyServerTest, MissingOrLateAnswerIsClosedAtTheDeadline) {
  NotifyOptions o = FastBeat();
  o.answerDeadline = 200ms;
  StartWith(o);
  Peer silent, late;
  ASSERT_TRUE(silent.ConnectAndReadChallenge(server->port()));
  ASSERT_TRUE(late.ConnectAndReadChallenge(server->port()));
  std::this_thread::sleep_for(400ms);
  late.Send(late.Answer());
  EXPECT_TRUE(silent.ClosedByServer());
  EXPECT_TRUE(late.ClosedByServer());
  EXPECT_TRUE(server->Clients().empty());
}

// A registration used to hold the server for up to 5 s while it waited for the answer;
// another client's registration and notices must go through while a peer stays silent.
TEST_F(NotifyServerTest, SilentRegisteringPeerDoesNotHoldUpOtherClients) {
  NotifyOptions o;
  o.answerDeadline = 60s;  // the silent peer is still waiting when everything else is done
  StartWith(o);
  Peer silent;
  ASSERT_TRUE(silent.ConnectAndReadChallenge(server->port()));
  Peer other;
  ASSERT_TRUE(other.Register(server->port()));
  ASSERT_TRUE(RegisteredCountIs(1));
  server->PostNotice(101);
  EXPECT_EQ(other.NextNotice(), "B101");
  EXPECT_TRUE(silent.StillOpen());
}

// A client that stops reading fills its send buffer; a blocking send would then stall
// every other client and the poster. It is dropped instead, and the others get everything.
TEST_F(NotifyServerTest, ClientThatStopsReadingIsDroppedWhileOthersReceiveEverything) {
  NotifyOptions o;
  o.heartbeatInterval = 1h;
  StartWith(o);
  Peer stalled, reader;
  ASSERT_TRUE(stalled.Register(server->port(), 4096));
  ASSERT_TRUE(reader.Register(server->port()));
  ASSERT_TRUE(RegisteredCountIs(2));
  std::atomic<int> received{0};
  std::atomic<bool> inOrder{true};
  std::thread readerThread([&] {
    for (int expect = 1;; ++expect) {
      const std::string m = reader.NextNotice();
      if (m.empty()) return;
      if (m != NoticeMessage(expect % 1000)) inOrder = false;
      received = expect;
    }
  });
  // Keeps the healthy reader close behind, as a client's notification thread is.
  auto caughtUp = [&](int behind) { return Eventually([&] { return received.load() >= behind || !inOrder; }); };
  int posted = 0;
  bool keptUp = true;
  while (keptUp && server->Clients().size() == 2 && posted < 2'000'000) {
    for (int i = 0; i < 100; ++i) server->PostNotice(++posted % 1000);
    keptUp = caughtUp(posted - 2000);
  }
  const std::size_t left = server->Clients().size();
  server->PostNotice(++posted % 1000);
  const bool all = caughtUp(posted);
  server->Stop();  // ends the reader
  readerThread.join();
  EXPECT_EQ(left, 1u);
  EXPECT_TRUE(all);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(received.load(), posted);
}

// Two clients both get every notice; one that goes away is dropped at a failing send and
// the other keeps receiving without a gap. The sink sees the list shrink to one address.
TEST_F(NotifyServerTest, ClosingOneClientDoesNotDisturbTheOther) {
  NotifyOptions o;
  o.heartbeatInterval = 1h;
  server = std::make_unique<NotifyServer>(o);
  server->SetSentSink([this](const std::vector<std::string>& addresses) {
    std::lock_guard<std::mutex> lock(shownMutex);
    shown = addresses;
  });
  ASSERT_TRUE(server->Start(0, "127.0.0.1"));
  Peer a, b;
  ASSERT_TRUE(a.Register(server->port()));
  ASSERT_TRUE(b.Register(server->port()));
  ASSERT_TRUE(RegisteredCountIs(2));
  for (int code : {101, 120, 130}) server->PostNotice(code);
  for (Peer* p : {&a, &b})
    for (const char* m : {"B101", "B120", "B130"}) EXPECT_EQ(p->NextNotice(), m);
  a.sock.Close();
  int code = 0;
  while (server->Clients().size() == 2 && code < 1000) {
    server->PostNotice(++code);
    ASSERT_EQ(b.NextNotice(), NoticeMessage(code));
  }
  ASSERT_EQ(server->Clients().size(), 1u);
  server->PostNotice(998);
  EXPECT_EQ(b.NextNotice(), "B998");
  std::lock_guard<std::mutex> lock(shownMutex);
  EXPECT_EQ(shown, std::vector<std::string>{"127.0.0.1"});
}

// Registering needs no account. A new registration at a full channel took the place of
// the longest-registered client: 400 silent registrations in 0.4 s closed 100 of 100 real,
// reading clients, who then missed their notices (998 among them) until they reconnected,
// as often as the peer liked. Before that, silent registrations kept every place and a new
// client was closed for hours. One address now holds its share of the channel (half), and
// a registration never takes the place of a client that reads: a flood from one address
// leaves every reading client of another registered, and a new client still gets in.
class NotifyChannelFlood : public NotifyServerTest {
 protected:
  static constexpr std::size_t kChannel = 64;
  static constexpr int kReaders = 20;

  void SetUp() override {
    NotifyOptions o;
    o.answerDeadline = 1h;
    o.heartbeatInterval = 1h;
    o.maxClients = kChannel;
    StartWith(o);
  }

  // Readers registered from 127.0.0.1, then the flood from 127.0.0.2 while one more client
  // of 127.0.0.1 registers; afterwards every reader and the newcomer get a notice.
  void ExpectReadersKeptThrough(const char* what, const std::function<int()>& flood) {
    std::vector<std::unique_ptr<Peer>> readers;
    for (int i = 0; i < kReaders; ++i) {
      readers.push_back(std::make_unique<Peer>());
      ASSERT_TRUE(readers.back()->Register(server->port())) << i;
    }
    ASSERT_TRUE(RegisteredCountIs(kReaders));
    const auto began = std::chrono::steady_clock::now();
    int flooded = 0;
    std::thread flooding([&] { flooded = flood(); });
    Peer newcomer;
    const bool newcomerRegistered = newcomer.Register(server->port());
    flooding.join();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    ASSERT_TRUE(newcomerRegistered);
    ASSERT_TRUE(Eventually([&] { return IsRegistered(newcomer); }));
    server->PostNotice(998);
    int kept = 0;
    for (auto& r : readers) kept += r->NextNotice() == "B998" ? 1 : 0;
    std::printf("%d %s from 127.0.0.2 in %lld ms (channel %zu): %d of %d reading clients kept, %zu registered\n",
                flooded, what, static_cast<long long>(ms.count()), kChannel, kept, kReaders, server->Clients().size());
    EXPECT_EQ(kept, kReaders);
    EXPECT_EQ(newcomer.NextNotice(), "B998");
  }
  std::vector<std::unique_ptr<Peer>> flood;  // held open until the test ends
};

TEST_F(NotifyChannelFlood, SilentRegistrationsFromOnePeerCloseNoReadingClient) {
  ExpectReadersKeptThrough("silent registrations", [this] {
    int registered = 0;
    for (int i = 0; i < 400; ++i) {
      flood.push_back(std::make_unique<Peer>());
      registered += flood.back()->RegisterFrom("127.0.0.2", server->port()) ? 1 : 0;
    }
    return registered;
  });
}

// Which registration gives way decides whether a real client keeps its channel: one whose
// notices pile up unread (its window is closed) goes before an older client that reads.
TEST_F(NotifyServerTest, ANewRegistrationTakesThePlaceOfAClientThatIsNotReadingFirst) {
  NotifyOptions o;
  o.heartbeatInterval = 1h;
  o.maxClients = 2;
  o.maxClientsPerPeer = 2;  // all on one address: the channel's cap is the test
  StartWith(o);
  Peer reader, stalled, newcomer;
  ASSERT_TRUE(reader.Register(server->port()));
  ASSERT_TRUE(RegisteredCountIs(1));
  ASSERT_TRUE(stalled.Register(server->port(), 4096));
  ASSERT_TRUE(RegisteredCountIs(2));
  // Notices until far more of them wait at the server for the stalled client than any
  // window it offered (its buffer is 4 KiB), and far fewer than the server keeps for it
  // before it drops it (64 KiB).
  auto unread = [&stalled] {
    int bytes = 0;
    ::ioctl(stalled.sock.fd(), FIONREAD, &bytes);
    return bytes;
  };
  constexpr int kBatch = 100;
  int posted = 0;
  while (posted < 8000 && posted * 4 - unread() < 16 * 1024) {
    for (int i = 0; i < kBatch; ++i) server->PostNotice(++posted % 1000);
    for (int code = posted - kBatch + 1; code <= posted; ++code)
      ASSERT_EQ(reader.NextNotice(), NoticeMessage(code % 1000));
  }
  ASSERT_LT(posted, 8000) << "the stalled client took every notice";
  // The server judges by the kernel's view of the stalled client's window, which on a
  // loaded machine can lag the last notices by a moment: a newcomer refused then registers
  // again, as a client does after a lost channel.
  ASSERT_TRUE(Eventually(
      [&] { return newcomer.Register(server->port()) && Eventually([&] { return IsRegistered(newcomer); }, 200); }));
  EXPECT_TRUE(stalled.ClosedByServer());
  server->PostNotice(120);
  EXPECT_EQ(newcomer.NextNotice(), "B120");
  EXPECT_EQ(reader.NextNotice(), "B120");
}

// A client that has gone without a word stays registered until a send to it fails, which
// may be a heartbeat away: it gives way before an older client that is still there.
TEST_F(NotifyServerTest, ANewRegistrationTakesThePlaceOfAClientThatHasGoneFirst) {
  NotifyOptions o;
  o.heartbeatInterval = 1h;
  o.maxClients = 2;
  o.maxClientsPerPeer = 2;  // all on one address: the channel's cap is the test
  StartWith(o);
  Peer reader, gone, newcomer;
  ASSERT_TRUE(reader.Register(server->port()));
  ASSERT_TRUE(RegisteredCountIs(1));
  ASSERT_TRUE(gone.Register(server->port()));
  ASSERT_TRUE(RegisteredCountIs(2));
  gone.sock.Close();
  ASSERT_TRUE(newcomer.Register(server->port()));
  ASSERT_TRUE(Eventually([&] { return IsRegistered(newcomer); }));
  server->PostNotice(101);
  EXPECT_EQ(newcomer.NextNotice(), "B101");
  EXPECT_EQ(reader.NextNotice(), "B101");
}

// Peers that connect and never answer held the slots of the channel until their deadline,
// again and again: when as many are waiting as the channel admits, a new connection takes
// the place of the one that has waited longest and is challenged.
TEST_F(NotifyServerTest, ANewConnectionTakesThePlaceOfTheLongestUnansweredChallenge) {
  NotifyOptions o;
  o.answerDeadline = 1h;
  o.maxClients = 2;
  o.maxClientsPerPeer = 2;  // all on one address: the channel's cap is the test
  StartWith(o);
  Peer first, second, client;
  ASSERT_TRUE(first.ConnectAndReadChallenge(server->port()));
  ASSERT_TRUE(second.ConnectAndReadChallenge(server->port()));
  ASSERT_TRUE(client.Register(server->port()));
  EXPECT_TRUE(first.ClosedByServer());
  EXPECT_TRUE(RegisteredCountIs(1));
  EXPECT_TRUE(second.StillOpen());
}

// Stop must not wait for a silent peer's deadline, and it closes every connection.
TEST_F(NotifyServerTest, StopClosesRegisteredAndWaitingConnections) {
  NotifyOptions o;
  o.answerDeadline = 1h;
  StartWith(o);
  Peer waiting, registered;
  ASSERT_TRUE(waiting.ConnectAndReadChallenge(server->port()));
  ASSERT_TRUE(registered.Register(server->port()));
  ASSERT_TRUE(RegisteredCountIs(1));
  server->Stop();
  EXPECT_TRUE(waiting.ClosedByServer());
  EXPECT_TRUE(registered.ClosedByServer());
  server->PostNotice(5);  // after Stop: ignored, no crash
}

// The whole server: a registration used to block the thread that also accepted requests;
// with a peer sitting on its challenge, requests are answered and a change made meanwhile
// reaches a registered client, all before the silent peer's deadline.
TEST(NotifyChannelOfTheServerTest, SilentRegisteringPeerDelaysNeitherRequestsNorNotices) {
  velk::testing::TestServer server;
  Peer silent, client;
  ASSERT_TRUE(silent.ConnectAndReadChallenge(server.notifyPort()));
  ASSERT_TRUE(client.Register(server.notifyPort()));
  ASSERT_TRUE(Eventually([&] { return server.notify().Clients().size() == 1; }));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(server.Request(wire::REQ_LOGIN).ok);
  std::string message;
  ASSERT_EQ(AdminOperations(server.dba()).AddEmployee("赵六", 2, message), 0);
  EXPECT_EQ(client.NextNotice(), "B101");
  EXPECT_TRUE(silent.StillOpen());
}

// A server started on a later day than its books last ran on announced the day (998) before
// any client could register, and no client ever heard it. Each client that registers on the
// day the server came up on hears it before anything else; after a start on the same day, and
// on the days after, a client that registers hears nothing of it.
TEST(NotifyChannelOfTheServerTest, AStartOnANewDayGreetsTheClientsThatRegisterThatDayWith998) {
  clock::PinClock(clock::At(2024, 3, 4, 9));
  velk::testing::TestServer server;
  // What a client that registers now hears first: a notice posted once it is registered,
  // unless the channel greeted it.
  const auto heardFirst = [&server]() -> std::string {
    Peer peer;
    if (!peer.Register(server.notifyPort())) return "no registration";
    sockaddr_in own{};
    socklen_t size = sizeof own;
    ::getsockname(peer.sock.fd(), reinterpret_cast<sockaddr*>(&own), &size);
    const auto listed = [&] {
      for (const NotifyClient& c : server.notify().Clients())
        if (c.port == ntohs(own.sin_port)) return true;
      return false;
    };
    if (!Eventually(listed)) return "not listed";
    server.notify().PostNotice(wire::NOTICE_BILLS);
    return peer.NextNotice();
  };
  const std::string marker = NoticeMessage(wire::NOTICE_BILLS), greeting = NoticeMessage(wire::NOTICE_SESSION);
  EXPECT_EQ(heardFirst(), marker) << "the first start";
  server.Stop();
  clock::PinClock(clock::At(2024, 3, 4, 18));
  server.Restart();
  EXPECT_EQ(heardFirst(), marker) << "a start on the same day";
  server.Stop();
  clock::PinClock(clock::At(2024, 3, 5, 9));
  server.Restart();
  EXPECT_EQ(heardFirst(), greeting) << "a start on the next day";
  EXPECT_EQ(heardFirst(), greeting) << "a start on the next day, a second client";
  clock::PinClock(clock::At(2024, 3, 6, 0, 0, 1));
  EXPECT_EQ(heardFirst(), marker) << "the day after that start";
  clock::SetClockForTesting({});
}

// The channel admitted 256 clients whatever the machine allowed; with the open-file limit
// raised, the server keeps as many as it leaves room for, so real clients beyond 256 do
// not push one another out.
TEST(NotifyChannelOfTheServerTest, KeepsMoreThan256ClientsWhenTheOpenFileLimitAllows) {
  constexpr int kClients = 300;
  if (net::RaiseOpenFileLimit() < 4096) GTEST_SKIP() << "the open-file limit is too low";
  velk::testing::TestServer server;
  std::vector<std::unique_ptr<Peer>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<Peer>());
    ASSERT_TRUE(clients.back()->Register(server.notifyPort(), 0, kNoBound)) << i;
  }
  EXPECT_TRUE(Eventually([&] { return server.notify().Clients().size() == kClients; }));
  for (auto& c : clients) EXPECT_TRUE(c->StillOpen());
}

// Out of file descriptors, accepting fails while the waiting connection keeps the listener
// readable: polling it again at once spun the channel's thread at full speed. The channel
// rests instead, and takes the connection once descriptors are free again.
TEST_F(NotifyServerTest, AcceptingWithoutFreeDescriptorsRestsInsteadOfSpinning) {
  StartWith(NotifyOptions{});
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(client, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(server->port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);  // no new descriptor can be made
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);

  auto cpuSeconds = [] {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  std::this_thread::sleep_for(100ms);
  const double before = cpuSeconds();
  std::this_thread::sleep_for(500ms);
  const double used = cpuSeconds() - before;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_LT(used, 0.2) << "the channel's thread kept polling a listener it cannot accept from";

  net::Poller readable;
  readable.Add(client, true);
  ASSERT_EQ(readable.Wait(net::Deadline::AfterMs(3000)), IoStatus::Ok);
  char tag = 0;
  EXPECT_EQ(::recv(client, &tag, 1, 0), 1);
  EXPECT_EQ(tag, wire::kChallengeTag);
  ::close(client);
}

// Makes the channel's wait fail as poll(2) does when it is asked for more descriptors than
// the open-file limit allows; ends the process with status 0 if the loop carries on.
[[noreturn]] void FailTheChannelsWait() {
  NotifyOptions o;
  o.heartbeatInterval = 20ms;  // wakes the loop
  NotifyServer server(o);
  server.Start(0, "127.0.0.1");
  const rlimit one{1, 1};
  ::setrlimit(RLIMIT_NOFILE, &one);
  std::this_thread::sleep_for(20s);
  std::_Exit(0);
}

// Failures said aloud: the channel's loop ended on a failed wait without a word, and the
// server went on without its channel, its clients' reconnects refused. The process ends
// with status 1 and says why on standard error, so that the service restarts it.
TEST(NotifyChannelDeathTest, AFailedWaitOfTheChannelEndsTheProcessAndSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FailTheChannelsWait(), ::testing::ExitedWithCode(1), "kestrune: the notification loop failed: poll: ");
}

}  // namespace
}  // namespace velk::server
