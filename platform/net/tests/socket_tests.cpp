// Loopback tests of the deadline sockets: whole reads and sends across pieces and pauses,
// how a silent, closed or vanished peer is reported, and the listener's accept loop.
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/tests/loopback_pair.h"

namespace velk::net {
namespace {

using namespace std::chrono_literals;

// A reader that took the first piece for the whole message would cut every body that
// the network delivers in pieces.
TEST(SocketTest, RecvAllGathersBytesSentInPiecesWithPauses) {
  LoopbackPair pair;
  const std::string message = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::thread sender([&] {
    for (std::size_t i = 0; i < message.size(); i += 7) {
      pair.client.SendAll(message.data() + i, std::min<std::size_t>(7, message.size() - i), 1000);
      std::this_thread::sleep_for(20ms);
    }
  });
  std::string got(message.size(), '\0');
  std::size_t count = 0;
  EXPECT_EQ(pair.server.RecvAll(got.data(), got.size(), 2000, &count), IoStatus::Ok);
  sender.join();
  EXPECT_EQ(count, message.size());
  EXPECT_EQ(got, message);
}

// A peer that stops sending must cost one time-out, not a thread hung for ever; the bytes
// that did arrive are counted.
TEST(SocketTest, SilentPeerIsReportedAsTimeoutWithPartialCount) {
  LoopbackPair pair;
  ASSERT_EQ(pair.client.SendAll("abc", 3, 1000), IoStatus::Ok);
  char buf[10];
  std::size_t count = 99;
  EXPECT_EQ(pair.server.RecvAll(buf, sizeof buf, 50, &count), IoStatus::Timeout);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(pair.server.WaitReadable(20), IoStatus::Timeout);
}

// A peer that closes in the middle of a message must be told apart from a slow one.
TEST(SocketTest, PeerThatClosesMidMessageIsReportedAsClosed) {
  LoopbackPair pair;
  ASSERT_EQ(pair.client.SendAll("abc", 3, 1000), IoStatus::Ok);
  pair.client.Close();
  char buf[10];
  std::size_t count = 0;
  EXPECT_EQ(pair.server.RecvAll(buf, sizeof buf, 2000, &count), IoStatus::Closed);
  EXPECT_EQ(count, 3u);
  std::size_t some = 0;
  EXPECT_EQ(pair.server.RecvSome(buf, sizeof buf, 2000, some), IoStatus::Closed);
  EXPECT_EQ(some, 0u);
}

// Without MSG_NOSIGNAL the second send to a vanished client raises SIGPIPE and the whole
// server process dies; it must come back as a status instead.
TEST(SocketTest, SendingToClosedPeerReturnsClosedAndDoesNotKillTheProcess) {
  LoopbackPair pair;
  pair.client.Close();
  std::vector<char> block(64 * 1024, 'x');
  IoStatus st = IoStatus::Ok;
  for (int i = 0; i < 50 && st == IoStatus::Ok; ++i) st = pair.server.SendAll(block.data(), block.size(), 1000);
  EXPECT_EQ(st, IoStatus::Closed);
  EXPECT_EQ(pair.server.SendNow(block.data(), block.size()), -1);
}

// A client that shuts its side for writing once its request is out still reads the answer;
// the server dropped such requests unanswered when it took the end of their bytes for a peer
// gone. Only a connection reset (or broken) is hung up; a plain close looks the same as a
// half-close from this side, until a send to it fails.
TEST(SocketTest, OnlyAConnectionResetIsHungUpNotAPeerThatHasFinishedSending) {
  const struct {
    const char* what;
    void (*end)(Socket&);
    bool hungUp;
  } kEnds[] = {
      {"shut for writing", [](Socket& s) { ::shutdown(s.fd(), SHUT_WR); }, false},
      {"closed", [](Socket& s) { s.Close(); }, false},
      {"reset",
       [](Socket& s) {
         const linger reset{1, 0};
         ::setsockopt(s.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
         s.Close();
       },
       true},
  };
  for (const auto& e : kEnds) {
    SCOPED_TRACE(e.what);
    LoopbackPair pair;
    EXPECT_FALSE(pair.server.HungUp());
    ASSERT_EQ(pair.client.SendAll("abc", 3, 1000), IoStatus::Ok);
    char request[3];
    ASSERT_EQ(pair.server.RecvAll(request, sizeof request, 2000), IoStatus::Ok);
    e.end(pair.client);
    EXPECT_EQ(pair.server.WaitReadable(2000), IoStatus::Ok);  // its end has arrived
    EXPECT_EQ(pair.server.HungUp(), e.hungUp);
  }
}

// A client that never reads must not hold a sending thread beyond its time-out, and a
// best-effort send must never block on it at all.
TEST(SocketTest, SendToPeerThatDoesNotReadTimesOutAndSendNowNeverBlocks) {
  LoopbackPair pair;
  std::vector<char> block(1 << 20, 'x');
  long total = 0;
  long n = 1;
  for (int i = 0; i < 256 && n > 0; ++i) {
    n = pair.server.SendNow(block.data(), block.size());
    if (n > 0) total += n;
  }
  EXPECT_EQ(n, 0) << "the kernel took " << total << " bytes and still did not fill up";
  EXPECT_EQ(pair.server.SendAll(block.data(), block.size(), 50), IoStatus::Timeout);
}

// Bytes sent with one call arrive whole and in order even when far larger than a socket
// buffer (bodies of tens of kilobytes).
TEST(SocketTest, LargeSendArrivesWholeWhileThePeerReadsConcurrently) {
  LoopbackPair pair;
  std::vector<char> sent(3 * 1024 * 1024);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 31 + 7);
  std::vector<char> got(sent.size());
  std::thread reader([&] { EXPECT_EQ(pair.client.RecvAll(got.data(), got.size(), 5000), IoStatus::Ok); });
  EXPECT_EQ(pair.server.SendAll(sent.data(), sent.size(), 5000), IoStatus::Ok);
  reader.join();
  EXPECT_EQ(got, sent);
}

// A peer that sends one byte now and then used to restart the wait with every byte: a read
// of 64 bytes dripped at 20 ms a byte took over a second however short its time-out. The
// deadline bounds the whole read.
TEST(SocketTest, ADrippingPeerCannotStretchAReadPastItsDeadline) {
  LoopbackPair pair;
  std::atomic<bool> stop{false};
  std::thread dripper([&] {
    while (!stop && pair.client.SendAll("x", 1, 1000) == IoStatus::Ok) std::this_thread::sleep_for(20ms);
  });
  char buf[64];
  std::size_t count = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pair.server.RecvAll(buf, sizeof buf, Deadline::After(200ms), &count), IoStatus::Timeout);
  const auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  dripper.join();
  EXPECT_GT(count, 0u);
  EXPECT_LT(count, sizeof buf);
  EXPECT_LT(took, 800ms);
}

// A deadline that has passed still takes what has arrived, without waiting.
TEST(SocketTest, APassedDeadlineReadsWhatHasArrivedOnly) {
  LoopbackPair pair;
  char buf[8];
  std::size_t got = 9;
  EXPECT_EQ(pair.server.RecvSome(buf, sizeof buf, Deadline::After(0ms), got), IoStatus::Timeout);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(pair.client.SendAll("abc", 3, 1000), IoStatus::Ok);
  ASSERT_EQ(pair.server.WaitReadable(2000), IoStatus::Ok);
  EXPECT_EQ(pair.server.RecvSome(buf, sizeof buf, Deadline::After(0ms), got), IoStatus::Ok);
  EXPECT_EQ(got, 3u);
}

void IgnoreSignal(int) {}

// A signal arriving during a wait (a debugger, a timer, SIGTERM handling) must not turn
// into a failed read.
TEST(SocketTest, InterruptedWaitsAreResumed) {
  struct sigaction sa {};
  struct sigaction old {};
  sa.sa_handler = IgnoreSignal;  // no SA_RESTART: poll and recv fail with EINTR
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);

  LoopbackPair pair;
  char buf[4] = {};
  std::atomic<bool> done{false};
  IoStatus st = IoStatus::Error;
  std::thread reader([&] {
    st = pair.server.RecvAll(buf, sizeof buf, 5000);
    done = true;
  });
  for (int i = 0; i < 10; ++i) {
    pthread_kill(reader.native_handle(), SIGUSR1);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(done);
  pair.client.SendAll("wxyz", 4, 1000);
  reader.join();
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(st, IoStatus::Ok);
  EXPECT_EQ(std::string(buf, 4), "wxyz");
}

// An accept loop must wake up regularly to see that the server is closing.
TEST(ListenerTest, AcceptWithNobodyConnectingTimesOut) {
  Listener l;
  ASSERT_TRUE(l.Listen(0, "127.0.0.1"));
  Socket s;
  EXPECT_EQ(l.Accept(30, s), IoStatus::Timeout);
  EXPECT_FALSE(s.valid());
}

// Tests and several servers on one machine need a free port chosen by the system; the
// listener must neither leak into child processes (restarter, xdg-open) nor block a quick
// restart on the same port.
TEST(ListenerTest, PortZeroPicksAFreePortAndTheListenerIsCloseOnExecAndReusable) {
  Listener l;
  ASSERT_TRUE(l.Listen(0, "127.0.0.1"));
  EXPECT_NE(l.port(), 0);
  EXPECT_TRUE(fcntl(l.fd(), F_GETFD) & FD_CLOEXEC);
  int reuse = 0;
  socklen_t len = sizeof reuse;
  ASSERT_EQ(getsockopt(l.fd(), SOL_SOCKET, SO_REUSEADDR, &reuse, &len), 0);
  EXPECT_NE(reuse, 0);

  Socket c, s;
  ASSERT_EQ(Socket::Connect("127.0.0.1", l.port(), 2000, c), IoStatus::Ok);
  ASSERT_EQ(l.Accept(2000, s), IoStatus::Ok);
  EXPECT_EQ(s.PeerAddress(), "127.0.0.1");
  EXPECT_EQ(s.PeerPort(), [&] {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(c.fd(), reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
  }());
  EXPECT_TRUE(fcntl(s.fd(), F_GETFD) & FD_CLOEXEC);

  // The port comes free for a new listener while an accepted connection lingers.
  const std::uint16_t port = l.port();
  l.Close();
  s.Close();
  Listener again;
  EXPECT_TRUE(again.Listen(port, "127.0.0.1"));
}

// A server that empties its listen queue in a row must learn each connection's address from
// the take itself and hear at once that none is left, without a wait or a call per question;
// what it takes sends small answers without delay, as an accepted connection does.
TEST(ListenerTest, TakeWaitingTakesEachConnectionWithItsAddressAndSaysAtOnceWhenNoneIsLeft) {
  Listener l;
  ASSERT_TRUE(l.Listen(0, "127.0.0.1"));
  const char* const from[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
  std::vector<Socket> clients;
  for (const char* address : from) {
    Socket c(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in source{}, to{};
    source.sin_family = to.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &source.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(l.port());
    ASSERT_EQ(::bind(c.fd(), reinterpret_cast<sockaddr*>(&source), sizeof source), 0) << address;
    ASSERT_EQ(::connect(c.fd(), reinterpret_cast<sockaddr*>(&to), sizeof to), 0) << address;
    clients.push_back(std::move(c));
  }
  for (const char* address : from) {
    Socket taken;
    std::string peer;
    ASSERT_EQ(l.TakeWaiting(taken, peer), IoStatus::Ok) << address;
    EXPECT_EQ(peer, address);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(getsockopt(taken.fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0) << address;
  }
  Socket none;
  std::string nobody;
  EXPECT_EQ(l.TakeWaiting(none, nobody), IoStatus::Timeout);
  EXPECT_FALSE(none.valid());
}

// A client must hear "cannot connect" when nothing listens, not wait for ever.
TEST(ConnectTest, NothingListeningIsAnErrorAndABadListenAddressFails) {
  std::uint16_t port;
  {
    Listener l;
    ASSERT_TRUE(l.Listen(0, "127.0.0.1"));
    port = l.port();
  }
  Socket s;
  EXPECT_EQ(Socket::Connect("127.0.0.1", port, 2000, s), IoStatus::Error);
  EXPECT_FALSE(s.valid());
  Listener bad;
  EXPECT_FALSE(bad.Listen(0, "999.1.1.1"));
}

// Moving a socket must hand over the descriptor exactly once (a double close would close
// some other thread's freshly opened file).
TEST(SocketTest, MoveHandsOverTheDescriptorAndReleaseGivesItUp) {
  LoopbackPair pair;
  const int fd = pair.server.fd();
  Socket moved(std::move(pair.server));
  EXPECT_FALSE(pair.server.valid());
  EXPECT_EQ(moved.fd(), fd);
  Socket assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.fd(), fd);
  EXPECT_EQ(assigned.Release(), fd);
  EXPECT_FALSE(assigned.valid());
  EXPECT_EQ(fcntl(fd, F_GETFD) >= 0, true);  // still open: released, not closed
  Socket owner(fd);
}

}  // namespace
}  // namespace velk::net
