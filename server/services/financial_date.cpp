// The financial date and its moves; see financial_date.h.
#include "server/services/financial_date.h"

#include <sqlite3.h>

#include "platform/store/record_reader.h"
#include "server/services/month_end.h"
#include "server/services/year_end.h"

namespace velk::server {
namespace {

// Every damaged SystemPara date becomes a store::DbError with SQLITE_CORRUPT, and the message
// names the field that failed.
[[noreturn]] void ThrowDamaged(const std::string& what) {
  throw store::DbError(SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT), "SystemPara." + what + " is not a date");
}

// A default MoveStage is empty, so callers that pass no stage callback skip the report.
void Report(const MoveStage& stage, int n) {
  if (stage) stage(n);
}

}  // namespace

FinancialDates ReadFinancialDates(store::Database& db) {
  store::CRecordReader rs;
  rs.Open(db, "select CurrentSystemTime,CurrentAccDate from SystemPara");
  // No row and more than one row both count as damage, and the message names CurrentAccDate either
  // way.
  if (rs.RecordCount() != 1) ThrowDamaged("CurrentAccDate");
  FinancialDates d;
  d.systemTime = rs.GetString("CurrentSystemTime");
  if (!clock::ParseDateTime(d.systemTime, d.system)) ThrowDamaged("CurrentSystemTime");
  if (!clock::ParseDate(rs.GetString("CurrentAccDate"), d.financial)) ThrowDamaged("CurrentAccDate");
  return d;
}

clock::DateTime LastDayOfMonth(const clock::DateTime& d) {
  clock::DateTime last;
  clock::MakeDate(d.year, d.month, clock::DaysInMonth(d.year, d.month), last);
  return last;
}

// Example: from 2024-02-10 the last day is 2024-02-29, and one day later is 2024-03-01.
clock::DateTime FirstDayOfNextMonth(const clock::DateTime& d) { return clock::AddDays(LastDayOfMonth(d), 1); }

// Example: a = 2023-12-31 and b = 2024-01-01 differ in year, so the result is true; a = 2024-03-05
// and b = 2024-03-31 share year and month, so it is false.
bool LaterMonth(const clock::DateTime& a, const clock::DateTime& b) {
  return b.year != a.year ? b.year > a.year : b.month > a.month;
}

MoveResult MoveFinancialDate(store::Database& db, const clock::DateTime& now, int makerId, const clock::DateTime& from,
                             const clock::DateTime& to, std::string& message, const MoveStage& stage) {
  // The month is settled before the year is closed. A move from 2023-12-31 to 2024-01-01 settles
  // December, dated 2023-12-31, and then closes 2023.
  if (LaterMonth(from, to)) {
    const std::string day = clock::FormatDate(LastDayOfMonth(from));
    if (!SettleMonth(db, now, makerId, day, message)) return MoveResult::kMonthRefused;
  }
  Report(stage, 1);
  if (to.year != from.year) {
    if (!CloseYear(db, from.year, clock::FormatDate(to), message)) return MoveResult::kYearRefused;
  }
  Report(stage, 2);
  // The new date is written only after both steps pass. On a refusal it is never reached, and the
  // caller's rollback undoes any settlement already made.
  db.Exec("update SystemPara set CurrentAccDate=?", clock::FormatDate(to));
  return MoveResult::kMoved;
}

}  // namespace velk::server
