// The date rule of the report pages; see report_dates.h.
#include "warehouse/pages/report_dates.h"

namespace velk::warehouse {
namespace {

// True when both dates are in one year and the start is not after the end. A span that passes is
// returned unchanged by both adjustments below.
bool InOrderInOneYear(const DateSpan& s) {
  return s.start.year == s.end.year && clock::CompareDateTime(s.start, s.end) <= 0;
}

clock::DateTime Day(int year, int month, int day) {
  clock::DateTime d;
  clock::MakeDate(year, month, day, d);
  return d;
}

}  // namespace

// A start moved past the end or into another year takes the end to the last day of the start's own
// month. DaysInMonth makes a February start end on day 28 or 29.
DateSpan AfterStartChanged(DateSpan span) {
  if (!InOrderInOneYear(span))
    span.end = Day(span.start.year, span.start.month, clock::DaysInMonth(span.start.year, span.start.month));
  return span;
}

DateSpan AfterEndChanged(DateSpan span) {
  // Day 1 of the end's month is never after the end and shares its year, so the result always
  // passes the check.
  if (!InOrderInOneYear(span)) span.start = Day(span.end.year, span.end.month, 1);
  return span;
}

}  // namespace velk::warehouse
