// See open_database.h.
#include "server/app/open_database.h"

#include <cstdio>
#include <string>

namespace velk::server {

bool OpenDatabaseOrReport(CDBAccess& dba) {
  std::string error;
  if (dba.OpenOrCreateDatabase(&error) == 0) return true;
  std::fprintf(stderr, "%s\n", error.c_str());  // the cause's line, then the database's
  return false;
}

}  // namespace velk::server
