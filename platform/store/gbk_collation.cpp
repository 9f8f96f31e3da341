// The collation "GBK" (see gbk_collation.h).
#include "platform/store/gbk_collation.h"

#include <sqlcipher/sqlite3.h>

#include "platform/text/gbk.h"

namespace velk::store {
namespace {

int CollateGbk(void*, int lenA, const void* a, int lenB, const void* b) {
  return CompareGbk(std::string_view(static_cast<const char*>(a), lenA),
                    std::string_view(static_cast<const char*>(b), lenB));
}

}  // namespace

// Sorting calls this for every pair it compares: the GBK bytes are read off the texts as
// the comparison goes (a table look-up a character), never made whole.
int CompareGbk(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  // Unsigned bytes, which is what puts 0x80.. (Chinese) after ASCII.
  if (const int c = text::CompareAsGbk(a, b); c != 0) return c;
  // Texts GBK cannot tell apart (both became '?') still need a total order.
  return a < b ? -1 : 1;
}

int RegisterGbkCollation(sqlite3* db) {
  return sqlite3_create_collation_v2(db, "GBK", SQLITE_UTF8, nullptr, &CollateGbk, nullptr);
}

}  // namespace velk::store
