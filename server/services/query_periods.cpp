// Periods and years of the query requests; see query_periods.h.
#include "server/services/query_periods.h"

#include <algorithm>

#include "platform/clock/clock.h"
#include "server/services/archive_prefix.h"
#include "server/services/handler_helpers.h"

namespace velk::server {
namespace {

// Closed years of Years between two year texts, ascending.
std::vector<std::string> ClosedYearsBetween(store::Database& db, const std::string& first, const std::string& last) {
  // Years rows whose IsCurrent is anything but 1 count as closed; the between compares texts,
  // which orders four-digit years correctly, and the order by gives the ascending list callers
  // rely on.
  std::vector<std::string> years;
  store::Statement s = db.Prepare(
      "select TheYear from Years where IsCurrent<>1 and TheYear between ? and ? "
      "order by TheYear");
  s.BindAll(first, last);
  while (s.Step()) years.push_back(s.Text(0));
  return years;
}

}  // namespace

// Only whether ParseDate accepts the text matters; the parsed value is thrown away.
bool IsRealDate(std::string_view text) {
  clock::DateTime parsed;
  return clock::ParseDate(text, parsed);
}

std::string DateField(const text::FieldReader& body, wire::FieldRef f) { return body.Raw(f.offset, f.width); }

QueryPeriod PeriodFields(const text::FieldReader& body, wire::FieldRef from, wire::FieldRef to) {
  return {DateField(body, from), DateField(body, to)};
}

// Returns 0 for a real date; otherwise it returns whatever Refuse returns after writing the
// refusal into the reply.
int CheckDate(RequestContext& ctx, std::string_view date, int badDateStatus) {
  return IsRealDate(date) ? 0 : Refuse(ctx.reply, badDateStatus, MSG_BAD_DATE);
}

int CheckPeriod(RequestContext& ctx, const QueryPeriod& period, int badDateStatus, int fromAfterToStatus) {
  if (!IsRealDate(period.from) || !IsRealDate(period.to)) return Refuse(ctx.reply, badDateStatus, MSG_BAD_DATE);
  // Both dates are real "YYYY-MM-DD" texts at this point, so comparing them as strings compares
  // them in time.
  if (fromAfterToStatus != 0 && period.from > period.to) return Refuse(ctx.reply, fromAfterToStatus, MSG_FROM_AFTER_TO);
  return 0;
}

std::string BodyYearPrefix(const RequestContext& ctx) {
  // The first five body bytes are taken as they stand, so the year text may carry padding or a
  // trailing zero byte; ArchivePrefix decides whether it names an attached closed year.
  const std::string year = ctx.body.Raw(0, 5);
  // The selector's year is the request's own database already.
  if (!ctx.dataSet.empty() && year == ctx.dataSet) return "";
  return ArchivePrefix(ctx.db, year);
}

std::vector<std::string> ClosedYearsOfRange(store::Database& db, const text::FieldReader& body, wire::FieldRef from,
                                            wire::FieldRef to) {
  const QueryPeriod period = PeriodFields(body, from, to);
  // Without two real dates the year substrings would mean nothing, so no years are reported.
  if (!IsRealDate(period.from) || !IsRealDate(period.to)) return {};
  return ClosedYearsBetween(db, period.from.substr(0, 4), period.to.substr(0, 4));
}

std::vector<YearSlice> RangeSlices(RequestContext& ctx, const QueryPeriod& period) {
  std::vector<YearSlice> slices;
  int rank = 0;
  // Rank counts only the slices kept, so ranks stay consecutive and ascend with the year.
  for (const std::string& year : ClosedYearsBetween(ctx.db, period.from.substr(0, 4), period.to.substr(0, 4))) {
    if (year == ctx.dataSet) continue;  // the request's own database, read below
    std::string prefix = ArchivePrefix(ctx.db, year);
    // An empty prefix means that year's archive is not attached, so the year has nothing to read.
    if (prefix.empty()) continue;
    const std::string first = year + "-01-01", last = year + "-12-31";
    // The clip keeps the part of the range inside the year: for a range from the middle of year Y
    // to early Y+2, closed year Y reads from the from date to Y-12-31 and Y+1 reads its whole
    // year; max and min work on the date texts.
    slices.push_back({std::move(prefix), {std::max(period.from, first), std::min(period.to, last)}, ++rank});
  }
  // The request's own database comes last with the unclipped range and the highest rank.
  slices.push_back({"", period, ++rank});
  return slices;
}

}  // namespace velk::server
