// Periods and years of the query requests.
//
// A date from a body is taken only as a real "YYYY-MM-DD" date; a period whose dates are not
// is refused with "日期格式不正确！" before any table is touched (and, where the request
// says so, a from date after the to date with "起始日期不能晚于截止日期！").
//
// Which year's books a statement reads: the body's year text names a closed year only when
// the dispatcher attached that year's archive (four digits naming a closed row of Years,
// archive_prefix.h); then the tables carry the prefix "y<year>.". Any other text, and the
// year the request's data-set selector already chose, read the request's own database.
//
// A range over several years reads only the years that Years lists as closed, each clipped
// to its own dates, besides the request's own database; a year Years does not hold has
// nothing to read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/database.h"
#include "platform/text/field.h"
#include "server/core/request_context.h"
#include "wire/record_field.h"

namespace velk::server {

inline constexpr std::string_view MSG_BAD_DATE = "日期格式不正确！";
inline constexpr std::string_view MSG_FROM_AFTER_TO = "起始日期不能晚于截止日期！";

// A date later than every date the books hold, for "the latest row of a key".
inline constexpr std::string_view kAfterEveryDate = "9999-12-31";

struct QueryPeriod {
  std::string from;
  std::string to;
};

bool IsRealDate(std::string_view text);

// A date field of the body as sent (bytes up to its zero byte).
std::string DateField(const text::FieldReader& body, wire::FieldRef f);
QueryPeriod PeriodFields(const text::FieldReader& body, wire::FieldRef from, wire::FieldRef to);

// 0 when both dates are real; else refuses with badDateStatus and MSG_BAD_DATE. With a
// fromAfterToStatus other than 0, a from date later than the to date is refused with it and
// MSG_FROM_AFTER_TO.
int CheckPeriod(RequestContext& ctx, const QueryPeriod& period, int badDateStatus, int fromAfterToStatus = 0);
// 0 when the date is real; else refuses with the status and MSG_BAD_DATE.
int CheckDate(RequestContext& ctx, std::string_view date, int badDateStatus);

// The table prefix of the year text in the 5-byte field at the start of the body (the
// requests whose handlers are registered with YearAtBodyStart).
std::string BodyYearPrefix(const RequestContext& ctx);

// One database of a range: its table prefix, the dates of the range it holds and its place
// in time (a later year has a greater rank).
struct YearSlice {
  std::string prefix;
  QueryPeriod period;
  int rank = 0;
};

// The closed years of Years (of this database) from the from date's year to the to date's,
// ascending; nothing when a date is not real. The ArchiveLookup of range requests.
std::vector<std::string> ClosedYearsOfRange(store::Database& db, const text::FieldReader& body, wire::FieldRef from,
                                            wire::FieldRef to);
// The databases a range reads: every closed year of the range whose archive is attached,
// clipped to that year, then the request's own database with the whole range.
std::vector<YearSlice> RangeSlices(RequestContext& ctx, const QueryPeriod& period);

}  // namespace velk::server
