// How a SQLite failure becomes a DbError: the result code, SQLite's text for that code and
// the connection's own message. None of these can hold the key, which SQLite never sees
// as SQL text.
#pragma once

#include <string>

#include "platform/store/database.h"

struct sqlite3;

namespace velk::store::detail {

// Builds the DbError from the connection's last message (db may be null).
[[noreturn]] void ThrowSqliteError(sqlite3* db, int code);
// A failure of our own making (misuse, refused identifier) with our own detail text.
[[noreturn]] void ThrowStoreError(int code, const std::string& detail);
// An open refused for the reason (OpenRefused in database.h), with our own detail text.
[[noreturn]] void ThrowOpenRefused(OpenRefused::Reason reason, int code, const std::string& detail);
[[noreturn]] void ThrowOpenRefused(OpenRefused::Reason reason, int code, const std::string& detail,
                                   OpenRefused::Room room);
// A proof that a disk or memory kept from its end, as the refusal it is (OpenRefused kDisk,
// kMemory): nothing may have touched the file yet. Called while e is being handled; any other
// failure goes on as it came.
[[noreturn]] void RethrowProofFailure(const DbError& e);

}  // namespace velk::store::detail
