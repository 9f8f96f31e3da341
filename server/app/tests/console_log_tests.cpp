// The headless server's standard output: lines from any thread in order, and a close that
// a stalled output cannot hold up.
#include "server/app/console_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace velk::server {
namespace {

using namespace std::chrono_literals;

struct Pipe {
  Pipe() { EXPECT_EQ(::pipe2(fd, O_CLOEXEC), 0); }
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) ::close(f);
  }
  std::string ReadAll() {
    ::close(fd[1]);
    fd[1] = -1;
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    return text;
  }
  int fd[2] = {-1, -1};
};

TEST(ConsoleLogTest, WritesEveryQueuedLineInOrderBeforeItCloses) {
  Pipe out;
  {
    ConsoleLog log(out.fd[1]);
    for (int i = 0; i < 100; ++i) log.Post("line " + std::to_string(i));
  }
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(out.ReadAll(), expected);
}

// `kestrune --headless | less` with nobody paging: the pipe fills and the writer blocks.
// Requests go on (lines are dropped), and SIGTERM must still end the server instead of
// waiting for ever for the last lines to be written.
TEST(ConsoleLogTest, ClosesWithinItsBoundWhileTheOutputIsStalled) {
  ::signal(SIGPIPE, SIG_IGN);  // as the server does
  int fd[2];
  ASSERT_EQ(::pipe2(fd, O_CLOEXEC), 0);
  auto closed = std::async(std::launch::async, [&] {
    ConsoleLog log(fd[1], 100ms);
    const std::string line(1000, 'x');
    for (int i = 0; i < 500; ++i) log.Post(line);  // far more than a pipe holds
  });
  const bool returned = closed.wait_for(30s) == std::future_status::ready;
  // The reader goes: the writer left behind fails on its remaining lines and ends. The
  // write end stays open, so that it never writes to a descriptor reused by someone else.
  ::close(fd[0]);
  EXPECT_TRUE(returned) << "closing waited for a stalled output";
}

}  // namespace
}  // namespace velk::server
