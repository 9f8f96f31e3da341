// `kestrune admin ...`: the administration console (server/core/admin_console.h) on the
// server's data folder. It runs only while no server does: it takes the same instance lock
// as the server for as long as it works, so the two never share the database or the
// credential files.
#include "server/app/admin_command.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "server/app/instance_lock.h"
#include "server/core/admin_console.h"
#include "server/core/db_access.h"
#include "server/core/settings.h"

namespace velk::server {

int RunAdminCommand(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 2 ? 2 : argc), argv + argc);
  if (!CheckAdminArguments(args, std::cerr)) return 2;
  const ServerSettings settings = LoadServerSettings("kestrune.ini");

  InstanceLock instance;
  std::string error;
  if (!instance.Acquire(settings.dataDir, &error)) {
    std::fprintf(stderr, "kestrune admin: %s; stop the server first\n", error.c_str());
    return 1;
  }
  HandlerTable noRequests;
  CDBAccess dba(settings, noRequests);
  if (dba.OpenOrCreateDatabase(&error) != 0) {
    std::fprintf(stderr, "数据库已经被其他进程打开，请先关闭该进程！\n%s\n", error.c_str());
    return 1;
  }
  const int status = RunAdminConsole(dba, args, std::cin, std::cout, std::cerr);
  dba.CloseDatabase();
  return status;
}

}  // namespace velk::server
