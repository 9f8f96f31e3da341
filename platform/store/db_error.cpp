// DbError and the ways the store raises it (see sqlite_error.h).
#include <sqlcipher/sqlite3.h>

#include "platform/store/database.h"
#include "platform/store/sqlite_error.h"

namespace velk::store {
namespace {

// Builds the what() text: the code's description alone when the detail is empty or says the same,
// else the description and the detail joined by a colon.
std::string WhatText(const std::string& errstr, const std::string& detail) {
  if (detail.empty() || detail == errstr) return errstr;
  return errstr + ": " + detail;
}

}  // namespace

DbError::DbError(int code, std::string errstr, std::string detail)
    : std::runtime_error(WhatText(errstr, detail)),
      code_(code),
      errstr_(std::move(errstr)),
      detail_(std::move(detail)) {}

namespace detail {

void ThrowSqliteError(sqlite3* db, int code) {
  std::string errstr = sqlite3_errstr(code);
  // Without a connection there is no message to read, so the code's own description stands as the
  // detail, and WhatText then prints it once.
  std::string detail = db ? sqlite3_errmsg(db) : errstr;
  throw DbError(code, std::move(errstr), std::move(detail));
}

void ThrowStoreError(int code, const std::string& detail) { throw DbError(code, sqlite3_errstr(code), detail); }

void ThrowOpenRefused(OpenRefused::Reason reason, int code, const std::string& detail) {
  throw OpenRefused(reason, code, sqlite3_errstr(code), detail);
}

void ThrowOpenRefused(OpenRefused::Reason reason, int code, const std::string& detail, OpenRefused::Room room) {
  throw OpenRefused(reason, code, sqlite3_errstr(code), detail, std::move(room));
}

void RethrowProofFailure(const DbError& e) {
  // An extended code keeps its primary code in the low byte, so SQLITE_IOERR_READ counts as a disk
  // failure here.
  const int primary = e.code() & 0xff;
  // Any other code is rethrown unchanged by a bare throw, so this must be called from inside a
  // catch handler.
  if (primary != SQLITE_IOERR && primary != SQLITE_NOMEM) throw;
  // The refusal keeps the extended code and both texts of the failure it replaces.
  throw OpenRefused(primary == SQLITE_IOERR ? OpenRefused::Reason::kDisk : OpenRefused::Reason::kMemory, e.code(),
                    e.errstr(), e.detail());
}

}  // namespace detail
}  // namespace velk::store
