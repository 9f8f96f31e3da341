// See page_size_proof.h.
#define SQLITE_HAS_CODEC 1  // exposes sqlite3_key in the SQLCipher header
#include "platform/store/page_size_proof.h"

#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/store/database.h"
#include "platform/store/gbk_collation.h"
#include "platform/store/page_size_file.h"

namespace velk::store::detail {
namespace {

// "file:" URI of the path with immutable=1: only URIs carry the parameter. An absolute
// path behind an empty authority, every byte outside the unreserved ones escaped, so that
// no '?', '#' or '%' of a folder's name is read as URI syntax.
std::string ImmutableUri(const std::string& path) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).string();
  std::string uri = "file://";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const unsigned char c : ec ? path : absolute) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// An index holds its table's rows in the order of its collation: integrity_check looks each
// row up, SQLite's default 2 MiB of cache then reads most pages again for every index (8.7 s
// for an 80 MB file here, 1.4 to 1.7 s with 32 MiB).
constexpr int kIndexCheckCacheKiB = 32 * 1024;

std::string CheckStatement(Check check) {
  return check == Check::kEveryIndex ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)";
}

// A failure that says nothing of the pages: the disk, or memory.
bool NoVerdict(int code) { return (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_NOMEM; }

// The first fault the check found. SQLite 3.15 answers them all in one row, a line each under
// one that names the database.
std::string FirstFault(const std::string& faults) {
  std::size_t at = 0;
  while (at < faults.size()) {
    const std::size_t end = std::min(faults.find('\n', at), faults.size());
    const std::string line = faults.substr(at, end - at);
    if (!line.starts_with("*** ")) return line;
    at = end + 1;
  }
  return faults;
}

// The code SQLite gives for a page the check could not get ("unable to get the page. error
// code=266"), 0 when the fault is of a page it read. Every page after one it could not get
// comes back as SQLITE_ERROR, the pager's state after the failure, so only the first fault
// says why.
int CodeOfAPageNotGot(const std::string& fault) {
  constexpr std::string_view kCode = "error code=";
  const std::size_t at = fault.find(kCode);
  if (at == std::string::npos) return 0;
  int code = 0;
  const char* from = fault.data() + at + kCode.size();
  std::from_chars(from, fault.data() + fault.size(), code);
  return code;
}

// SQLite's failure, the file named, with the connection's extended code and message where
// they are of this failure (an open answers only the primary code; a failure of the key's
// own sets none).
[[noreturn]] void ThrowFailure(sqlite3* db, int rc, const std::string& path) {
  const int extended = db ? sqlite3_extended_errcode(db) : SQLITE_OK;
  const bool said = (extended & 0xff) == (rc & 0xff);
  const int code = said ? extended : rc;
  throw DbError(code, sqlite3_errstr(code), path + ": " + (said ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

class TryConnection {
 public:
  TryConnection() = default;
  TryConnection(const TryConnection&) = delete;
  TryConnection& operator=(const TryConnection&) = delete;
  ~TryConnection() {
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);  // a failed open leaves a handle too
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
};

// How the connection of a try opens the file.
int OpenFlags(Reading reading) {
  switch (reading) {
    case Reading::kFileAlone: return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    case Reading::kThroughItsLog:
    case Reading::kThroughALog: return SQLITE_OPEN_READONLY;
    case Reading::kWithItsLogs: return SQLITE_OPEN_READWRITE;
  }
  return SQLITE_OPEN_READONLY;
}

}  // namespace

TriedPageSize TryPageSize(const std::string& path, std::string_view keying, int pageSize, Reading reading,
                          Check check) {
  TryConnection c;
  const bool alone = reading == Reading::kFileAlone;
  int rc = sqlite3_open_v2(alone ? ImmutableUri(path).c_str() : path.c_str(), &c.db,
                           OpenFlags(reading) | SQLITE_OPEN_NOMUTEX, nullptr);
  if (c.db) sqlite3_extended_result_codes(c.db, 1);
  if (rc == SQLITE_OK) rc = sqlite3_key(c.db, keying.data(), static_cast<int>(keying.size()));
  if (rc == SQLITE_OK && pageSize != kDefaultPageSize)
    rc = sqlite3_exec(c.db, CipherPageSizePragma(pageSize).c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  // The first read has built the index from the log (before page 1, so whatever it found);
  // the connection keeps what it mapped of it.
  if (reading == Reading::kThroughALog) ::unlink((path + "-shm").c_str());
  if ((rc & 0xff) == SQLITE_NOTADB) return {PageSizeTry::kNotOpened, sqlite3_errmsg(c.db)};
  if ((rc & 0xff) == SQLITE_CORRUPT) return {PageSizeTry::kNotWhole, sqlite3_errmsg(c.db)};
  if (rc != SQLITE_OK) ThrowFailure(c.db, rc, path);
  if (check == Check::kSchema) return {PageSizeTry::kOpens, ""};

  // Indexes of names are in the order of the collation "GBK".
  rc = RegisterGbkCollation(c.db);
  if (rc == SQLITE_OK && check == Check::kEveryIndex)
    rc = sqlite3_exec(c.db, ("PRAGMA cache_size=-" + std::to_string(kIndexCheckCacheKiB)).c_str(), nullptr, nullptr,
                      nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(c.db, CheckStatement(check).c_str(), -1, &c.stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(c.stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(c.stmt, 0));
    const std::string verdict = text ? text : "";
    if (verdict == "ok") return {PageSizeTry::kOpens, ""};
    const std::string fault = FirstFault(verdict);
    if (const int code = CodeOfAPageNotGot(fault); NoVerdict(code))
      throw DbError(code, sqlite3_errstr(code), path + ": " + fault);
    return {PageSizeTry::kNotWhole, fault};
  }
  if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
    return {PageSizeTry::kNotWhole, sqlite3_errmsg(c.db)};
  ThrowFailure(c.db, rc, path);
}

}  // namespace velk::store::detail
