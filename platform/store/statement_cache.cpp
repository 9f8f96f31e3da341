// Statement cache of one connection (see statement_cache.h).
#include "platform/store/statement_cache.h"

#include <sqlcipher/sqlite3.h>

namespace velk::store::detail {

sqlite3_stmt* StatementCache::Lend(std::string_view sql) {
  std::lock_guard lock(mu_);
  auto it = bySql_.find(sql);
  // A statement already lent yields null, so two live handles never share one cursor; the caller
  // then prepares its own.
  if (it == bySql_.end() || lent_.contains(it->second)) return nullptr;
  lent_.insert(it->second);
  return it->second;
}

bool StatementCache::AdoptLent(std::string_view sql, sqlite3_stmt* stmt) {
  std::lock_guard lock(mu_);
  // After Close, or when another handle already adopted this SQL, nothing is taken and the caller
  // keeps and finalises its statement.
  if (closed_ || !bySql_.emplace(std::string(sql), stmt).second) return false;
  lent_.insert(stmt);
  return true;
}

void StatementCache::GiveBack(sqlite3_stmt* stmt) {
  std::lock_guard lock(mu_);
  lent_.erase(stmt);
  // Once closed, the statement is no longer in bySql_, so its last holder finalises it here.
  if (closed_) {
    sqlite3_finalize(stmt);
    return;
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

void StatementCache::Close() {
  std::lock_guard lock(mu_);
  if (closed_) return;
  closed_ = true;
  for (auto& [sql, stmt] : bySql_) {
    // Lent statements are skipped; each is finalised by GiveBack once closed_ is set.
    if (!lent_.contains(stmt)) sqlite3_finalize(stmt);
  }
  bySql_.clear();
}

}  // namespace velk::store::detail
