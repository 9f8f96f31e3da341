// Running a program without a shell: its output and exit status come back, a program that
// hangs is killed at the time-out, and nothing but an absolute path is ever run.
#include "platform/service/run_command.h"

#include <gtest/gtest.h>

namespace velk::service {
namespace {

// Arguments must reach the program as they are: a shell would split or expand them.
TEST(RunCommandTest, PassesArgumentsUnparsedAndCapturesOutputAndStatus) {
  CommandResult r = RunCommand("/bin/echo", {"a b", "$HOME", ";", "*"}, 5000);
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ(r.output, "a b $HOME ; *\n");
  CommandResult failed = RunCommand("/bin/sh", {"-c", "exit 3"}, 5000);
  EXPECT_TRUE(failed.started);
  EXPECT_EQ(failed.exitCode, 3);
  EXPECT_FALSE(failed.Succeeded());
}

// A service tool that hangs must not hang the window or the restarter with it.
TEST(RunCommandTest, ProgramStillRunningAtTheTimeOutIsKilled) {
  CommandResult r = RunCommand("/bin/sleep", {"30"}, 200);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
  EXPECT_FALSE(r.Succeeded());
}

// A relative name would be looked up where the caller happens to run.
TEST(RunCommandTest, RunsOnlyExistingProgramsNamedByAbsolutePath) {
  EXPECT_FALSE(RunCommand("echo", {"x"}, 5000).started);
  EXPECT_FALSE(RunCommand("/nonexistent/velk-tool", {}, 5000).started);
}

}  // namespace
}  // namespace velk::service
