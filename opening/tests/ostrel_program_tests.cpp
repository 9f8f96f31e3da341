// The built ostrel run for real, started by a launcher with seven arguments: on a virtual
// screen it opens its main dialog without a login; a refused sign-in and refused
// arguments end it with their exit codes and a line on standard error, before any window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "server/testing/child_process.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/temp_folder.h"
#include "server/testing/virtual_screen.h"

#ifndef VELK_OSTREL_BINARY
#error "CMake gives the path of ostrel"
#endif

namespace velk::opening {
namespace {

using velk::testing::KestruneProcess;

class OstrelProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.AddAdministrator("admin", "pw")) << server.lastError();
    ASSERT_TRUE(server.Start()) << server.Output();
    velk::testing::ServerSession session = server.Session("admin", "pw", '4');
    ASSERT_EQ(session.Login(), 1) << session.lastMessage();
    memberId = session.memberId();
    timestamp = session.timestamp();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(workDir, ec);
  }
  // The seven arguments of a launcher, the password's place "-".
  std::vector<std::string> Arguments(const std::string& port = "") const {
    return {"127.0.0.1", port.empty() ? std::to_string(server.requestPort()) : port, std::to_string(memberId),
            "admin", "-", "30", timestamp};
  }
  // ostrel run to its end without a display; its exit status and standard error.
  velk::testing::ProgramRun RunWithoutDisplay(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> argv = {VELK_OSTREL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    velk::testing::ChildOptions options;
    options.workDir = workDir;
    options.input = input;
    options.env = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return velk::testing::RunProgram(argv, options, std::chrono::seconds(30));
  }

  KestruneProcess server;
  int memberId = 0;
  std::string timestamp;
  std::string workDir = velk::testing::MakeTempFolder("ostrel-run");
};

// A launcher's start: the password comes on standard input, the main dialog opens at once
// with no login dialog before it.
TEST_F(OstrelProgramTest, SevenArgumentsOpenTheMainDialogWithoutALogin) {
  velk::testing::VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram& program = screen.Start(VELK_OSTREL_BINARY, Arguments(), "pw\n");
  ASSERT_TRUE(program.valid()) << program.Output();
  const std::string main = screen.FindWindow("^初始建帐平台$");
  ASSERT_FALSE(main.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.FindWindow("登录", std::chrono::milliseconds(300)).empty());
  EXPECT_FALSE(screen.Screenshot("ostrel_command_line_start").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// The server refuses the password: exit code 1 and its text, no window.
TEST_F(OstrelProgramTest, ARefusedSignInEndsWithOneAndTheServersText) {
  const velk::testing::ProgramRun run = RunWithoutDisplay(Arguments(), "wrong\n");
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("密码不正确！"), std::string::npos) << run.err;
}

// A password among the arguments, or a port that is no number, is refused before anything
// is sent: exit code 2 and one line on standard error.
TEST_F(OstrelProgramTest, RefusedArgumentsEndWithTwo) {
  std::vector<std::string> literal = Arguments();
  literal[4] = "pw";
  for (const auto& args : {literal, Arguments("66a6")}) {
    const velk::testing::ProgramRun run = RunWithoutDisplay(args, "pw\n");
    EXPECT_EQ(run.exitStatus, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  const velk::testing::ProgramRun noPassword = RunWithoutDisplay(Arguments(), "");
  EXPECT_EQ(noPassword.exitStatus, 2) << noPassword.err;
}

}  // namespace
}  // namespace velk::opening
