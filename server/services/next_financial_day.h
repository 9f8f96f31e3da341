// Request 99998: the next financial day. Body wire/_NEXT_FIN_DAY_BODY; the answer (status 1)
// is wire/_NEXT_FIN_DAY_ANSWER: the stored system date, the new financial date and a new
// session timestamp of the two. Notice 998 follows (the dispatcher's map), on which the
// clients sign in again.
//
// The financial date moves on by one day (financial_date.h). When the new day opens a new
// month the closing month is settled first (month_end.h), its vouchers made in the name of
// the signed-in member; when it opens a new year the year is then closed (year_end.h). The
// new archive is attached by PrepareNextFinDay before the transaction and released by the
// dispatcher, deleted again when the request does not commit.
//
//   -9999801 "财务日期不能晚于系统时钟！"  the stored system time is before the new day
//   -5050101 "分配凭证号失败！" or the posting engine's message   a settlement voucher
//   -9999802 MSG_ARCHIVE_EXISTS   the closing year's archive file exists already (or could
//                                 not be made)
#pragma once

#include "server/core/request_context.h"

namespace velk::server {

inline constexpr const char* MSG_DATE_AFTER_CLOCK = "财务日期不能晚于系统时钟！";

int HandleNextFinDay(RequestContext& ctx);

// Attaches the new archive when tomorrow opens a new financial year.
void PrepareNextFinDay(CDBAccess& dba, store::Database& db, const text::FieldReader& body, PreparedFiles& prepared);

}  // namespace velk::server
