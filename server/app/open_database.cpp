// See open_database.h.
#include "server/app/open_database.h"

#include <cstdio>
#include <string>

namespace velk::server {

bool OpenDatabaseOrReport(CDBAccess& dba) {
  std::string error;
  if (dba.OpenOrCreateDatabase(&error) == 0) return true;
  std::fprintf(stderr, "数据库已经被其他进程打开，请先关闭该进程！\n%s\n", error.c_str());
  return false;
}

}  // namespace velk::server
