// The connection's prepared statements, keyed by their SQL text. A cached statement is lent
// to one Statement handle at a time; when the handle goes away it is given back reset and
// with its bindings cleared, so no value of one use leaks into the next. Close() finalises
// every statement not lent out; one still lent is finalised when it is given back, so a
// handle may outlive the connection's Close (the connection itself closes with
// sqlite3_close_v2 once its last statement is gone).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

struct sqlite3_stmt;

namespace velk::store::detail {

class StatementCache {
 public:
  StatementCache() = default;
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache() { Close(); }

  // The free cached statement for sql, now lent; null when there is none or it is lent.
  sqlite3_stmt* Lend(std::string_view sql);
  // Takes a freshly prepared statement into the cache, lent to the caller. False (and the
  // statement stays the caller's to finalise) when sql already has one, which is then lent
  // to another handle.
  bool AdoptLent(std::string_view sql, sqlite3_stmt* stmt);
  void GiveBack(sqlite3_stmt* stmt);
  void Close();

 private:
  std::mutex mu_;
  std::map<std::string, sqlite3_stmt*, std::less<>> bySql_;
  std::unordered_set<sqlite3_stmt*> lent_;
  bool closed_ = false;
};

}  // namespace velk::store::detail
