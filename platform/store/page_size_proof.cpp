// See page_size_proof.h.
#define SQLITE_HAS_CODEC 1  // exposes sqlite3_key in the SQLCipher header
#include "platform/store/page_size_proof.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>

#include "platform/store/database.h"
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

}  // namespace

PageSizeTry TryPageSize(const std::string& path, std::string_view keying, int pageSize) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_key(db, keying.data(), static_cast<int>(keying.size()));
  if (rc == SQLITE_OK && pageSize != kDefaultPageSize)
    rc = sqlite3_exec(db, CipherPageSizePragma(pageSize).c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);  // a failed open leaves a handle too
  if (rc == SQLITE_OK) return PageSizeTry::kOpens;
  return (rc & 0xff) == SQLITE_CORRUPT ? PageSizeTry::kNotWhole : PageSizeTry::kNotOpened;
}

}  // namespace velk::store::detail
