// Statement: one prepared statement lent from the connection's cache (or, when the cached
// one is in use, owned alone). Binding copies every value (SQLITE_TRANSIENT), so a bound
// text may go away before Step.
#include <sqlcipher/sqlite3.h>

#include "platform/store/connection_marks.h"
#include "platform/store/database.h"
#include "platform/store/sqlite_error.h"
#include "platform/store/statement_cache.h"

namespace velk::store {
namespace {

void CheckBind(sqlite3_stmt* stmt, int rc) {
  if (rc != SQLITE_OK) detail::ThrowSqliteError(sqlite3_db_handle(stmt), rc);
}

}  // namespace

Statement::Statement(Statement&& o) noexcept
    : stmt_(o.stmt_), cache_(std::move(o.cache_)), marks_(std::move(o.marks_)) {
  o.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    Release();
    stmt_ = o.stmt_;
    cache_ = std::move(o.cache_);
    marks_ = std::move(o.marks_);
    o.stmt_ = nullptr;
  }
  return *this;
}

Statement::~Statement() { Release(); }

void Statement::Release() {
  if (!stmt_) return;
  if (cache_) {
    cache_->GiveBack(stmt_);
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
  cache_.reset();
}

sqlite3_stmt* Statement::Checked() const {
  if (!stmt_) detail::ThrowStoreError(SQLITE_MISUSE, "no prepared statement");
  return stmt_;
}

Statement& Statement::Bind(int index, std::nullptr_t) {
  CheckBind(Checked(), sqlite3_bind_null(stmt_, index));
  return *this;
}

Statement& Statement::Bind(int index, int v) { return Bind(index, static_cast<long long>(v)); }
Statement& Statement::Bind(int index, long v) { return Bind(index, static_cast<long long>(v)); }
Statement& Statement::Bind(int index, bool v) { return Bind(index, v ? 1LL : 0LL); }

Statement& Statement::Bind(int index, long long v) {
  CheckBind(Checked(), sqlite3_bind_int64(stmt_, index, v));
  return *this;
}

Statement& Statement::Bind(int index, double v) {
  CheckBind(Checked(), sqlite3_bind_double(stmt_, index, v));
  return *this;
}

Statement& Statement::Bind(int index, std::string_view v) {
  // A null data pointer would bind NULL; an empty text must stay an empty text.
  const char* data = v.data() ? v.data() : "";
  CheckBind(Checked(), sqlite3_bind_text64(stmt_, index, data, v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

bool Statement::Step() {
  // An interrupted connection runs nothing more of an open transaction (its commit
  // included), so the work ends rolled back.
  if (marks_ && marks_->interrupted.load(std::memory_order_relaxed) &&
      !sqlite3_get_autocommit(sqlite3_db_handle(Checked())))
    detail::ThrowStoreError(SQLITE_INTERRUPT, "the connection was interrupted");
  int rc = sqlite3_step(Checked());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3* db = sqlite3_db_handle(stmt_);
  if (marks_ && detail::LeavesPagesOutOfStep(rc)) marks_->outOfStep.store(true);
  std::string errstr = sqlite3_errstr(rc);
  std::string detail = sqlite3_errmsg(db);
  sqlite3_reset(stmt_);  // ready for another use; the failure is reported below
  throw DbError(rc, std::move(errstr), std::move(detail));
}

void Statement::Reset() {
  if (stmt_) sqlite3_reset(stmt_);
}

int Statement::ColumnCount() const { return sqlite3_column_count(Checked()); }

std::string Statement::ColumnName(int i) const {
  const char* name = sqlite3_column_name(Checked(), i);
  return name ? name : "";
}

bool Statement::IsNull(int i) const { return sqlite3_column_type(Checked(), i) == SQLITE_NULL; }

int Statement::ColumnType(int i) const { return sqlite3_column_type(Checked(), i); }

long long Statement::Int(int i) const { return sqlite3_column_int64(Checked(), i); }

double Statement::Double(int i) const { return sqlite3_column_double(Checked(), i); }

std::string Statement::Text(int i) const {
  const unsigned char* p = sqlite3_column_text(Checked(), i);
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
}

}  // namespace velk::store
