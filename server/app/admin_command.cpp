// `kestrune admin ...`: the administration console (server/core/admin_console.h) on the
// server's data folder. It runs only while no server does: it takes the same instance lock
// as the server for as long as it works, so the two never share the database or the
// credential files. Passwords typed at a terminal are not echoed.
#include "server/app/admin_command.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "server/app/instance_lock.h"
#include "server/app/open_database.h"
#include "server/core/admin_console.h"
#include "server/core/db_access.h"
#include "server/core/open_refusal.h"
#include "server/core/settings.h"

namespace velk::server {
namespace {

// What a terminal shows before the input it no longer echoes.
constexpr const char* kHiddenInputPrompt =
    "（输入的内容不显示）请输入服务器操作口令；设置密码的命令在下一行再输入新密码：\n";
// After the line that says another server runs on the folder.
constexpr const char* kStopTheServerFirst = "，请先停止服务器，再执行管理命令";

// Turns the terminal's echo off while it lives, when standard input is a terminal.
class HiddenInput {
 public:
  HiddenInput() {
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    if (active_) std::fputs(kHiddenInputPrompt, stderr);
  }
  ~HiddenInput() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace

int RunAdminCommand(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 2 ? 2 : argc), argv + argc);
  if (!CheckAdminArguments(args, std::cerr)) return 2;
  const ServerSettings settings = LoadServerSettings("kestrune.ini");

  InstanceLock instance;
  InstanceLock::Refusal refused;
  if (!instance.Acquire(settings.dataDir, &refused)) {
    const std::string said = "kestrune admin: " + refused.detail + (refused.held ? kStopTheServerFirst : "");
    std::fprintf(stderr, "%s\n", OpenRefusalText(refused.cause, said).c_str());
    return 1;
  }
  HandlerTable noRequests;
  CDBAccess dba(settings, noRequests);
  if (!OpenDatabaseOrReport(dba)) return 1;
  int status;
  {
    HiddenInput hidden;
    status = RunAdminConsole(dba, args, std::cin, std::cout, std::cerr);
  }
  dba.CloseDatabase();
  return status;
}

}  // namespace velk::server
