// The collation "GBK" (see gbk_collation.h).
#include "platform/store/gbk_collation.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text/gbk.h"

namespace velk::store {
namespace {

int CollateGbk(void*, int lenA, const void* a, int lenB, const void* b) {
  return CompareGbk(std::string_view(static_cast<const char*>(a), lenA),
                    std::string_view(static_cast<const char*>(b), lenB));
}

}  // namespace

int CompareGbk(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  const std::string ga = text::Utf8ToGbk(a);
  const std::string gb = text::Utf8ToGbk(b);
  // memcmp compares as unsigned char, which is what puts 0x80.. (Chinese) after ASCII.
  int c = std::memcmp(ga.data(), gb.data(), std::min(ga.size(), gb.size()));
  if (c != 0) return c;
  if (ga.size() != gb.size()) return ga.size() < gb.size() ? -1 : 1;
  // Texts GBK cannot tell apart (both became '?') still need a total order.
  return a < b ? -1 : 1;
}

int RegisterGbkCollation(sqlite3* db) {
  return sqlite3_create_collation_v2(db, "GBK", SQLITE_UTF8, nullptr, &CollateGbk, nullptr);
}

}  // namespace velk::store
