// See open_refusal.h.
#include "server/core/open_refusal.h"

#include <sqlite3.h>

#include "server/core/data_access_error.h"

namespace velk::server {

const char* OpenRefusalCause(const store::DbError& e) {
  if (const auto* refused = dynamic_cast<const store::OpenRefused*>(&e)) {
    switch (refused->reason()) {
      case store::OpenRefused::Reason::kKey: return MSG_DATABASE_KEY_REFUSED;
      case store::OpenRefused::Reason::kPageSizeNote: return MSG_PAGE_SIZE_NOTE_WRONG;
      case store::OpenRefused::Reason::kNotADatabase: return MSG_NOT_A_DATABASE;
      case store::OpenRefused::Reason::kForeignLog: return MSG_LOG_NOT_ITS_OWN;
      case store::OpenRefused::Reason::kForeignJournal: return MSG_JOURNAL_NOT_ITS_OWN;
      case store::OpenRefused::Reason::kDisk: return MSG_DISK_FAILED;
      case store::OpenRefused::Reason::kMemory: return MSG_OUT_OF_MEMORY;
    }
  }
  switch (e.code() & 0xff) {  // the primary code of an extended one
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return MSG_DATABASE_HELD;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return MSG_NOT_A_DATABASE;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return MSG_DATA_FOLDER_REFUSED;
    case SQLITE_IOERR: return MSG_DISK_FAILED;
    case SQLITE_NOMEM: return MSG_OUT_OF_MEMORY;
    default: return MSG_DATABASE_NOT_OPENED;
  }
}

std::string OpenRefusalSaid(const store::DbError& e, bool builtInKey, const std::string& currentPath) {
  const auto* refused = dynamic_cast<const store::OpenRefused*>(&e);
  if (!refused || refused->reason() != store::OpenRefused::Reason::kKey) return DataAccessErrorText(e);
  return (builtInKey ? MSG_BUILT_IN_KEY_OPENS_NOTHING : MSG_INI_KEY_OPENS_NOTHING) + currentPath;
}

std::string OpenRefusalText(const char* cause, const std::string& said) { return std::string(cause) + "\n" + said; }

}  // namespace velk::server
