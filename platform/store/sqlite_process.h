// What the store sets for SQLite in the whole process, once, before SQLite's first use
// (sqlite3_config is refused after it).
//
// SQLite counts the memory it holds by default, under one mutex of the whole process taken
// at every allocation and every free of every connection. Readers filling their page
// caches at once (the queries of the first seconds after a start, each on a connection of
// its own) then spent much of their time waiting for each other on that mutex. Nothing
// here reads the count (a connection's cache size is its own, sqlite3_db_status), so it is
// turned off.
#pragma once

namespace velk::store::detail {

// False when SQLite had been used already and keeps counting.
bool ConfigureSqliteForTheProcess();

}  // namespace velk::store::detail
