// The report pages' date rule, without widgets: the other date follows into the same year
// and order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "warehouse/pages/report_dates.h"

namespace velk::warehouse {
namespace {

// MakeDate fills t through its reference argument. D returns that value, so each case can be
// written as one expression.
clock::DateTime D(int y, int m, int d) {
  clock::DateTime t;
  clock::MakeDate(y, m, d, t);
  return t;
}

// Both ends are joined with a space so that a case compares with one string. For example, {D(2024,
// 3, 2), D(2024, 3, 20)} becomes "2024-03-02 2024-03-20".
std::string Text(const DateSpan& s) { return clock::FormatDate(s.start) + " " + clock::FormatDate(s.end); }

// startMoved picks which rule runs, AfterStartChanged or AfterEndChanged. after is the span it
// must leave, as Text writes it.
struct DateCase {
  const char* name;
  bool startMoved;
  DateSpan span;
  std::string after;
};

TEST(ReportDatesTest, TheOtherDateFollowsIntoTheSameYearAndOrder) {
  const std::vector<DateCase> cases = {
      {"start within range", true, {D(2024, 3, 2), D(2024, 3, 20)}, "2024-03-02 2024-03-20"},
      {"start after the end", true, {D(2024, 2, 10), D(2024, 1, 31)}, "2024-02-10 2024-02-29"},
      {"start into the previous year", true, {D(2023, 11, 5), D(2024, 1, 31)}, "2023-11-05 2023-11-30"},
      {"start on the end", true, {D(2024, 3, 20), D(2024, 3, 20)}, "2024-03-20 2024-03-20"},
      {"end before the start", false, {D(2024, 3, 10), D(2024, 2, 5)}, "2024-02-01 2024-02-05"},
      {"end into the next year", false, {D(2024, 12, 1), D(2025, 1, 9)}, "2025-01-01 2025-01-09"},
      {"end within range", false, {D(2024, 3, 1), D(2024, 4, 9)}, "2024-03-01 2024-04-09"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // In "start after the end", 2024-02-10 passes 2024-01-31, so the end must become 2024-02-29,
    // the last day of the start's month in a leap year. In "end before the start", the start must
    // become 2024-02-01.
    EXPECT_EQ(Text(c.startMoved ? AfterStartChanged(c.span) : AfterEndChanged(c.span)), c.after);
  }
}

}  // namespace
}  // namespace velk::warehouse
