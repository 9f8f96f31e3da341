// SQLite's settings for the whole process; see sqlite_process.h.
#define SQLITE_HAS_CODEC 1
#include "platform/store/sqlite_process.h"

#include <sqlcipher/sqlite3.h>

namespace velk::store::detail {

bool ConfigureSqliteForTheProcess() {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  return configured;
}

}  // namespace velk::store::detail
