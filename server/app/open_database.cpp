// See open_database.h.
#include "server/app/open_database.h"

#include <cstdio>
#include <string>

#include "server/core/data_access_error.h"

namespace velk::server {

bool OpenDatabaseOrReport(CDBAccess& dba) {
  std::string error;
  if (dba.OpenOrCreateDatabase(&error) == 0) return true;
  std::fprintf(stderr, "%s\n%s\n", kDatabaseHeldText, error.c_str());
  return false;
}

}  // namespace velk::server
