// The collation "GBK": two UTF-8 texts compare as their GBK forms, byte by byte as unsigned
// bytes, a shorter text before a longer one that it begins. GBK byte order puts ASCII before
// Chinese and common Chinese characters in pinyin order, which is how names are sorted.
#pragma once

#include <string_view>

struct sqlite3;

namespace velk::store {

// Negative, zero or positive as a sorts before, with or after b.
int CompareGbk(std::string_view a, std::string_view b);

// Registers "GBK" on the connection; returns the SQLite result code.
int RegisterGbkCollation(sqlite3* db);

}  // namespace velk::store
