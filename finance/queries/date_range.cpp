// See date_range.h.
#include "finance/queries/date_range.h"

namespace velk::finance {
namespace {

// Computes the query date ranges. The opening range runs from the first of the month to the given
// end. After a change, the range is repaired only when start and end fall in different years or
// the start is after the end.
clock::DateTime FirstOfMonth(const clock::DateTime& d) {
  clock::DateTime out;
  clock::MakeDate(d.year, d.month, 1, out);
  return out;
}

clock::DateTime LastOfMonth(const clock::DateTime& d) {
  clock::DateTime out;
  clock::MakeDate(d.year, d.month, clock::DaysInMonth(d.year, d.month), out);
  return out;
}

// For example, start on the 10th of March and end on the 1st of February of the same year are out
// of order: a changed start then gives the 10th to the 31st of March, and a changed end gives the
// 1st to the 1st of February.
bool OutOfOrder(const DateRange& r) { return r.start.year != r.end.year || clock::CompareDateTime(r.start, r.end) > 0; }

}  // namespace

DateRange OpeningRange(const clock::DateTime& end) { return {FirstOfMonth(end), end}; }

DateRange AfterStartChanged(const DateRange& range) {
  return OutOfOrder(range) ? DateRange{range.start, LastOfMonth(range.start)} : range;
}

DateRange AfterEndChanged(const DateRange& range) {
  return OutOfOrder(range) ? DateRange{FirstOfMonth(range.end), range.end} : range;
}

// This relies on the text beginning with a four-digit year, as the "%4d-%02d-%02d" format of
// StartText gives.
std::string YearTextOf(const std::string& startText) { return startText.substr(0, 4); }

}  // namespace velk::finance
