// The built kestrune's open-file limit. Started by a shell or a service manager it gets the
// usual soft limit of 1024 under a far higher hard one, and ran out of descriptors for its
// request and notification connections long before its own caps; it raises the soft limit
// to the hard one at start.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

#include "server/testing/kestrune_process.h"

namespace velk::testing {
namespace {

// The soft "Max open files" of a running process; 0 when it cannot be read.
unsigned long long SoftOpenFileLimitOf(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  const std::string label = "Max open files";
  for (std::string line; std::getline(limits, line);) {
    if (line.rfind(label, 0) != 0) continue;
    std::istringstream values(line.substr(label.size()));
    unsigned long long soft = 0;
    values >> soft;
    return soft;
  }
  return 0;
}

// A server started with the soft limit at 1024 used to keep it: it refused connections once
// 1024 descriptors were open, whatever the system allowed.
TEST(KestruneOpenFileLimit, TheServerRaisesItsSoftOpenFileLimitToTheHardOneAtStart) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  if (saved.rlim_max <= 1024) GTEST_SKIP() << "the hard limit leaves nothing to raise";
  rlimit usual = saved;
  usual.rlim_cur = 1024;  // what the server inherits
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);
  KestruneProcess server;
  const bool started = server.Start();
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_TRUE(started) << server.lastError() << server.Output();
  EXPECT_EQ(SoftOpenFileLimitOf(server.pid()), static_cast<unsigned long long>(saved.rlim_max));
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace velk::testing
