// kestrune: the server.
//
//   kestrune [--headless]   serve requests; the request monitor and status lines go to
//                           standard output
//   kestrune admin ...      administration without a window
//
// Start: settings from kestrune.ini in the working directory, the single-instance lock on
// the data folder, the database (made on first start), then the request listener. The
// status line is printed at start and every minute (which also runs the clock step).
// SIGTERM and SIGINT close the listener, let running requests finish and close the
// database. The window comes later; until then every start is headless.
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "server/app/admin_command.h"
#include "server/app/console_log.h"
#include "server/app/instance_lock.h"
#include "server/core/db_access.h"
#include "server/core/request_server.h"
#include "server/core/server_status.h"
#include "server/core/settings.h"
#include "server/services/request_table.h"

namespace velk::server {
namespace {

constexpr int kStatusEverySeconds = 60;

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

void PostStatusLine(CDBAccess& dba, ConsoleLog& log) {
  clock::DateTime now;
  std::string message;
  log.Post(FormatStatusLine(dba.GetServerStatus(now, message), now));
}

// Prints the status line every minute until a stop signal arrives.
void WaitForStopSignal(const sigset_t& signals, CDBAccess& dba, ConsoleLog& log) {
  for (;;) {
    const timespec wait{kStatusEverySeconds, 0};
    const int sig = sigtimedwait(&signals, nullptr, &wait);
    if (sig == SIGTERM || sig == SIGINT) return;
    if (sig < 0 && errno == EAGAIN) PostStatusLine(dba, log);
  }
}

int RunServer() {
  const sigset_t signals = BlockStopSignals();
  const ServerSettings settings = LoadServerSettings("kestrune.ini");

  InstanceLock instance;
  std::string error;
  if (!instance.Acquire(settings.dataDir, &error)) {
    std::fprintf(stderr, "kestrune: %s\n", error.c_str());
    return 1;
  }

  HandlerTable handlers;
  RegisterAllHandlers(handlers);
  CDBAccess dba(settings, handlers);
  if (dba.OpenOrCreateDatabase(&error) != 0) {
    std::fprintf(stderr, "数据库已经被其他进程打开，请先关闭该进程！\n%s\n", error.c_str());
    return 1;
  }

  ConsoleLog log;
  RequestServer requests(dba, settings);
  requests.SetMonitorSink([&log](const std::string& line) { log.Post(line); });
  if (!requests.Start(&error)) {
    std::fprintf(stderr, "kestrune: %s\n", error.c_str());
    dba.CloseDatabase();
    return 1;
  }
  log.Post("kestrune: listening on port " + std::to_string(requests.port()) +
           ", data folder " + settings.dataDir);
  PostStatusLine(dba, log);

  WaitForStopSignal(signals, dba, log);
  requests.Stop();
  dba.CloseDatabase();
  log.Post("kestrune: stopped");
  return 0;
}

}  // namespace
}  // namespace velk::server

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "admin") return velk::server::RunAdminCommand(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--headless") {
      std::fprintf(stderr, "usage: kestrune [--headless] | kestrune admin ...\n");
      return 2;
    }
  }
  return velk::server::RunServer();
}
