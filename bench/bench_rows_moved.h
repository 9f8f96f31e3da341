// The rows of one keyed database moved into another of a different schema: the books a bench
// made with this tree's code, into a Current.db that another build of the server made with its
// own tables, indexes and page size (bench_served_books.h). Header only: each bench is one
// program.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "platform/store/database.h"

namespace velk::bench {

namespace rows_moved {

inline std::vector<std::string> Column(store::Database& db, const std::string& sql) {
  std::vector<std::string> values;
  store::Statement s = db.Prepare(sql);
  while (s.Step()) values.push_back(s.Text(0));
  return values;
}

inline std::vector<std::string> Columns(store::Database& db, const std::string& table) {
  std::vector<std::string> names;
  store::Statement s = db.Prepare("PRAGMA table_info(\"" + table + "\")");
  while (s.Step()) names.push_back(s.Text(1));
  return names;
}

// Binds the row's i-th column as the value it holds.
inline void BindColumn(const store::Statement& from, int i, store::Statement& to) {
  switch (from.ColumnType(i)) {
    case SQLITE_NULL: to.Bind(i + 1, nullptr); break;
    case SQLITE_INTEGER: to.Bind(i + 1, from.Int(i)); break;
    case SQLITE_FLOAT: to.Bind(i + 1, from.Double(i)); break;
    default: to.Bind(i + 1, from.Text(i)); break;
  }
}

}  // namespace rows_moved

// Empties every table of the file at `into` and fills it with the rows of the same table at
// `from`, by the columns both have, in one transaction; the indexes of `into` are dropped
// while the rows go in and made again afterwards, as its own schema says them. Tables and
// columns the file at `from` lacks stay empty, those only it has are left behind. Throws
// store::DbError.
inline void MoveRows(const std::string& from, const std::string& into, const std::string& key) {
  using namespace rows_moved;
  store::Database source, target;
  source.Open(from, key, false);
  target.Open(into, key, false);
  const std::vector<std::string> sourceTables =
      Column(source, "select name from sqlite_master where type='table' and name not like 'sqlite_%'");
  const std::set<std::string> inSource(sourceTables.begin(), sourceTables.end());
  target.ExecScript("PRAGMA cache_size=-262144");
  target.Begin();
  const std::vector<std::string> indexes =
      Column(target, "select sql from sqlite_master where type='index' and sql is not null");
  for (const std::string& name :
       Column(target, "select name from sqlite_master where type='index' and sql is not null"))
    target.ExecScript("DROP INDEX \"" + name + "\"");
  for (const std::string& table :
       Column(target, "select name from sqlite_master where type='table' and name not like 'sqlite_%'")) {
    target.ExecScript("DELETE FROM \"" + table + "\"");
    if (!inSource.count(table)) continue;
    const std::vector<std::string> theirs = Columns(source, table);
    const std::set<std::string> known(theirs.begin(), theirs.end());
    std::string columns, places;
    for (const std::string& c : Columns(target, table)) {
      if (!known.count(c)) continue;
      columns += (columns.empty() ? "\"" : ",\"") + c + "\"";
      places += places.empty() ? "?" : ",?";
    }
    if (columns.empty()) continue;
    store::Statement read = source.Prepare("select " + columns + " from \"" + table + "\"");
    store::Statement write = target.Prepare("insert into \"" + table + "\"(" + columns + ") values(" + places + ")");
    while (read.Step()) {
      for (int i = 0; i < read.ColumnCount(); ++i) BindColumn(read, i, write);
      write.Step();
      write.Reset();
    }
  }
  for (const std::string& sql : indexes) target.ExecScript(sql);
  target.Commit();
}

}  // namespace velk::bench
