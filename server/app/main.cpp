// kestrune: the server.
//
//   kestrune [--headless]   serve requests and notifications; with a display (and without
//                           --headless) in the server window, else with the request monitor
//                           and status lines on standard output. A display that cannot be
//                           opened is said on standard error, and the server runs without
//                           the window.
//   kestrune admin ...      administration without a window
//
// Start: the open-file limit raised as far as the system allows; settings from kestrune.ini
// in the working directory; when ServiceUnit names a stopped system service, that service is
// started (it runs the server) and this start ends; then the single-instance lock on the
// data folder and the server itself (server/core/server_runtime.h: the database, made on
// first start, the notification channel and the request listener; a warning on standard
// error while the database key is the built-in one). The status line is printed at start
// and every minute (which also runs the clock step; skipped while the database is busy).
// With WatchProcess set the server ends once that program no longer runs.
// SIGTERM and SIGINT close the listeners, let running requests finish and close the
// database.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/net/descriptor_limit.h"
#include "platform/service/process_list.h"
#include "platform/service/service_control.h"
#include "server/app/admin_command.h"
#include "server/app/console_log.h"
#include "server/app/instance_lock.h"
#include "server/core/db_access.h"
#include "server/core/open_refusal.h"
#include "server/core/server_runtime.h"
#include "server/core/server_status.h"
#include "server/core/settings.h"
#include "server/services/request_table.h"
#ifdef VELK_HAS_WINDOW
#include "server/window/server_window_app.h"
#endif

namespace velk::server {
namespace {

constexpr int kStatusEverySeconds = 60;

// What a command line with another word than these prints, before it ends with status 2.
constexpr const char* kUsageText =
    "用法：kestrune [--headless]         启动服务器；有--headless时不打开窗口\n"
    "      kestrune admin <命令> [参数]  服务器停止时的管理命令（只写kestrune admin时列出各命令）\n";

// SIGTERM and SIGINT are taken by sigtimedwait on the main thread only: blocked here before
// any thread starts, so every thread inherits the mask.
sigset_t BlockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

// A settlement holds the lock for its whole run: the minute's line waits for the next
// minute rather than keeping the stop signals waiting.
void PostStatusLine(CDBAccess& dba, ConsoleLog& log) {
  clock::DateTime now;
  std::string message;
  int status = 0;
  if (dba.TryGetServerStatus(now, message, status)) log.Post(FormatStatusLine(status, now));
}

// Prints the status line every minute until a stop signal arrives or the watched program
// (checked every second) is gone.
void WaitForStopSignal(const sigset_t& signals, CDBAccess& dba, ConsoleLog& log, const std::string& watchProcess) {
  for (int seconds = 1;; ++seconds) {
    const timespec wait{1, 0};
    const int sig = sigtimedwait(&signals, nullptr, &wait);
    if (sig == SIGTERM || sig == SIGINT) return;
    if (sig >= 0 || errno != EAGAIN) continue;
    if (!watchProcess.empty() && !service::IsProcessRunning(watchProcess)) {
      log.Post(WatchedProgramGoneLine(watchProcess));
      return;
    }
    if (seconds % kStatusEverySeconds == 0) PostStatusLine(dba, log);
  }
}

// The server without a window, with the request monitor and status lines on standard
// output, until a stop signal or the end of the watched program.
int RunHeadless(const ServerSettings& settings, HandlerTable& handlers, const sigset_t& signals) {
  ConsoleLog log;  // before the server, whose monitor lines it takes until the server stops
  RuntimeSinks sinks;
  sinks.monitor = [&log](const std::string& line) { log.Post(line); };
  sinks.warning = [](const std::string& text) { std::fprintf(stderr, "kestrune: %s\n", text.c_str()); };
  ServerRuntime server(settings, handlers, std::move(sinks));
  std::string error;
  if (server.Start(&error) != ServerRuntime::StartResult::kStarted) {
    std::fprintf(stderr, "%s\n", error.c_str());  // the cause's line, then the database's or the system's
    return 1;
  }
  log.Post(FormatServingLine(server.requestPort(), server.notifyPort(), settings.dataDir));
  PostStatusLine(server.dba(), log);

  WaitForStopSignal(signals, server.dba(), log, settings.watchProcess);
  server.Stop();
  log.Post(kStoppedLine);
  return 0;
}

int RunServer(int& argc, char** argv, bool headless) {
  // Hundreds of request and notification connections at once: the usual soft open-file
  // limit (1024) would stop accepting before the server's own caps are reached, and the
  // channel sizes its cap from it (server_runtime.h).
  net::RaiseOpenFileLimit();
  const sigset_t signals = BlockStopSignals();
  const ServerSettings settings = LoadServerSettings("kestrune.ini");
  if (service::ServiceControl(settings.serviceUnit).StartServiceIfStopped() == 1) return 0;

  InstanceLock instance;
  InstanceLock::Refusal refused;
  if (!instance.Acquire(settings.dataDir, &refused)) {
    std::fprintf(stderr, "%s\n", OpenRefusalText(refused.cause, "kestrune: " + refused.detail).c_str());
    return 1;
  }

  HandlerTable handlers;
  RegisterAllHandlers(handlers);
#ifdef VELK_HAS_WINDOW
  if (!headless && HasDisplay()) {
    std::string why;
    if (CanOpenDisplay(&why)) return RunServerWindow(argc, argv, settings, handlers, signals);
    std::fprintf(stderr, "kestrune: %s，服务器不打开窗口，照常运行\n", why.c_str());
  }
#else
  (void)argc, (void)argv, (void)headless;
#endif
  return RunHeadless(settings, handlers, signals);
}

}  // namespace
}  // namespace velk::server

int main(int argc, char** argv) {
  // Standard output may be a pipe whose reader has gone (`kestrune --headless | head`): its
  // writes then fail with EPIPE instead of a signal that would end the server.
  ::signal(SIGPIPE, SIG_IGN);
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "admin") return velk::server::RunAdminCommand(argc, argv);
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--headless") {
      std::fputs(velk::server::kUsageText, stderr);
      return 2;
    }
    headless = true;
  }
  return velk::server::RunServer(argc, argv, headless);
}
