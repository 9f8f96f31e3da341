// The financial date (SystemPara.CurrentAccDate) and its moves. The next financial day
// (99998) moves it by one day, the background settlement (99999) to the first day of the
// next month; both go through MoveFinancialDate, so a move that crosses a month end settles
// the closing month (month_end.h) and one that crosses a year end then closes the year
// (year_end.h), all in the caller's transaction.
#pragma once

#include <functional>
#include <string>

#include "platform/clock/clock.h"
#include "platform/store/database.h"

namespace velk::server {

struct FinancialDates {
  std::string systemTime;  // CurrentSystemTime as stored, "YYYY-MM-DD hh:mm:ss"
  clock::DateTime system;  // the same, parsed
  clock::DateTime financial;
};

// Reads SystemPara. Dates that are not in their forms (the server writes them, so only a
// damaged database has such) throw store::DbError.
FinancialDates ReadFinancialDates(store::Database& db);

clock::DateTime LastDayOfMonth(const clock::DateTime& d);
clock::DateTime FirstDayOfNextMonth(const clock::DateTime& d);
// True when b lies in a later month than a (years compared first).
bool LaterMonth(const clock::DateTime& a, const clock::DateTime& b);

enum class MoveResult { kMoved, kMonthRefused, kYearRefused };

// Stages a move reports as it passes them: 1 after the month's settlement (or at once when
// the month does not change), 2 after the year-end (or when there is none), before the new
// date is written.
using MoveStage = std::function<void(int stage)>;

// Moves the financial date from `from` to `to` (at most into the next month). The month-end
// entries are made by makerId at `now` and dated the closing month's last day. On a refusal
// the message is set and the caller rolls back.
MoveResult MoveFinancialDate(store::Database& db, const clock::DateTime& now, int makerId, const clock::DateTime& from,
                             const clock::DateTime& to, std::string& message, const MoveStage& stage = {});

}  // namespace velk::server
