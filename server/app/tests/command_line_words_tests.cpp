// What the built kestrune says to whoever types its command line: the usage of a word it does
// not know, of `kestrune admin`, the prompt before the hidden input and the refusal beside a
// running server, each in Chinese as every other line of the system's.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "server/core/admin_console.h"
#include "server/core/open_refusal.h"
#include "server/testing/child_process.h"
#include "server/testing/kestrune_process.h"

namespace velk::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUsage =
    "用法：kestrune [--headless]         启动服务器；有--headless时不打开窗口\n"
    "      kestrune admin <命令> [参数]  服务器停止时的管理命令（只写kestrune admin时列出各命令）\n";
struct Said {
  const char* what;
  std::vector<std::string> args;  // after the program's name
  std::string input;
  bool beside = false;  // while a server runs on the folder
  int exitStatus;
  std::string err;
};

// Each line was English ("usage: kestrune [--headless] | kestrune admin ...", "usage:
// kestrune admin <command> [arguments]", "the new password is the second input line",
// "kestrune admin: another server is running on data; stop the server first") among
// programs whose every other word is Chinese.
TEST(CommandLineWords, EveryLineTheCommandLineGetsIsSaidInChinese) {
  const std::string held = std::string(server::MSG_DATABASE_HELD) + "\n";
  const Said cases[] = {
      {"a word kestrune does not know", {"--frobnicate"}, "", false, 2, kUsage},
      {"an option after --headless", {"--headless", "-v"}, "", false, 2, kUsage},
      {"admin without a command", {"admin"}, "", false, 2, server::kAdminUsageText},
      {"admin with an unknown command", {"admin", "frobnicate"}, "", false, 2, server::kAdminUsageText},
      {"set-password without the new password's line",
       {"admin", "set-password", "admin"},
       "\n",
       false,
       2,
       "缺少新密码：新密码应在输入的第二行！\n"},
      {"admin beside a running server",
       {"admin", "list"},
       "\n",
       true,
       1,
       held + "kestrune admin: 另一个服务器正在使用数据文件夹data，请先停止服务器，再执行管理命令\n"},
      {"a second server beside a running one",
       {"--headless"},
       "",
       true,
       1,
       held + "kestrune: 另一个服务器正在使用数据文件夹data\n"},
  };
  KestruneProcess server;
  ASSERT_TRUE(server.AddAdministrator("admin", "pw")) << server.lastError();
  for (const Said& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.beside) {
      ASSERT_TRUE(server.Start()) << server.lastError() << server.Output();
    }
    std::vector<std::string> argv{KestruneBinary()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ChildOptions options;
    options.workDir = server.workDir();
    options.input = c.input;
    options.env = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const ProgramRun run = RunProgram(argv, options, 30s);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    EXPECT_EQ(run.err, c.err);
    if (c.beside) {
      EXPECT_EQ(server.Stop(), 0);
    }
  }
}

// `kestrune admin` on a terminal, whose input it does not echo, runs to its end and gives
// what a run of it would print, or "" when the bound passed first.
std::string AdminOnATerminal(const std::string& workDir, const std::vector<std::string>& args,
                             const std::string& input) {
  std::vector<std::string> words{KestruneBinary(), "admin"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return "";
  std::string shown;
  bool written = false;
  for (const auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
    pollfd p{terminal, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;  // the program has ended
    shown.append(buffer, static_cast<std::size_t>(n));
    // Typed once the prompt is there: the program turns the echo off and discards what came before.
    if (!written && shown.find('\n') != std::string::npos) {
      written = ::write(terminal, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    }
  }
  ::close(terminal);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return shown;
}

// Before the input it hides, a terminal showed "(input hidden) management password, then the
// new password where one is set:".
TEST(CommandLineWords, TheAdminPromptBeforeTheHiddenInputIsChinese) {
  KestruneProcess server;
  ASSERT_TRUE(server.AddAdministrator("admin", "pw")) << server.lastError();
  const std::string shown = AdminOnATerminal(server.workDir(), {"list"}, "\n");
  EXPECT_EQ(shown.rfind("（输入的内容不显示）请输入服务器操作口令；设置密码的命令在下一行再输入新密码：\r\n", 0), 0u)
      << shown;
  EXPECT_NE(shown.find("企业成员列表："), std::string::npos) << shown;
}

}  // namespace
}  // namespace velk::testing
