// The background month-end settlement: 99999 starts it on a worker thread of its own and
// answers a handle; 81001 polls its progress, answered by the dispatcher before it takes
// the database lock. Records in wire/settlement_records.h.
//
// The worker does the same work as 99998 does when it crosses a month end: it moves the
// financial date to the first day of the next month, settling the closing month (and
// closing the year when the month is December), in one transaction on the current
// database, and posts notice 999 after the commit. It takes the database lock only for
// that work, never while a poll is awaited, so other requests wait no longer than the
// settlement itself takes. Its steps, as the polls report them:
//    33 "分离数据完成！开始清理数据 ..."            the month is settled
//    66 "清理数据完成！开始修改系统标志 ..."        the year-end is done (or there is none)
//   100 "月末结算已完成！系统进入下一个财务月度。"  committed
//
// 99999 (body: the user name and password the polls will carry):
//   status 1: the handle, "0" and "开始月终结算 ..."
//   -9999901 MSG_NOTHING_TO_SETTLE    the system date is not in a later month than the
//            financial date
//   -9999902 MSG_SETTLEMENT_RUNNING   a settlement is running already
//            MSG_SETTLEMENT_STOPPED   the database object is being stopped
// 81001 (body: the handle): each poll reports the next step the worker has reached, in
// order, waiting for it at most kPollWaitSeconds; the last one is reported again to later
// polls. Polls only read; they never drive or block the worker.
//   1 with the step's progress and message; 0 (no body) while no step has been reached
//   -2 with the failure's message when the settlement could not finish (rolled back:
//      nothing of it stays), also after steps were reported; when its commit failed but
//      may have been made (the next start may find it), the failure's text is followed by
//      MSG_SETTLEMENT_MAY_BE_DONE, and standard error says it too
//   -3 (no body) a handle that names no settlement (a stale one: only the latest is kept)
//   -4 (no body) the poll's user name or password differs from the start body's
//
// Handles are random numbers looked up in a table, never addresses. Stopping the server
// (CDBAccess::StopSettlement, which CloseDatabase also calls) stops the settlement: no new
// one starts; a worker that has not begun its transaction gives up and reports failure; one
// at work may finish within the stop's grace, and one still at work when the grace ends
// is interrupted and rolled back. Either way it is joined before the database closes.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

inline constexpr int kPollWaitSeconds = 5;

inline constexpr const char* MSG_SETTLEMENT_STARTED = "开始月终结算 ...";
inline constexpr const char* MSG_SETTLEMENT_RUNNING = "月末结算正在进行，请等待它完成！";
inline constexpr const char* MSG_SETTLEMENT_STOPPED = "服务器正在停止，月末结算没有完成！";
inline constexpr const char* MSG_NOTHING_TO_SETTLE = "系统日期与财务日期在同一月份，不能进行月末结算！";
inline constexpr const char* MSG_SETTLEMENT_MAY_BE_DONE =
    "月末结算可能已经完成，也可能没有完成；请先查看服务器上的财务日期，再决定是否重新结算。";

// Registers 99999 and the service that keeps the settlements of each database object.
void RegisterBackgroundSettlement(HandlerTable& table);

int HandleSettleStart(RequestContext& ctx);  // 99999

}  // namespace velk::server
