// The date range of the query dialogs: the date that the user did not move follows the one
// that moved, so a range never crosses a year nor turns round.
#include <gtest/gtest.h>

#include "finance/queries/date_range.h"

namespace velk::finance {
namespace {

clock::DateTime D(int y, int m, int d) {
  clock::DateTime t;
  EXPECT_TRUE(clock::MakeDate(y, m, d, t));
  return t;
}

std::string Text(const DateRange& r) { return clock::FormatDate(r.start) + ".." + clock::FormatDate(r.end); }

TEST(DateRange, TheOtherDateFollowsAMoveOutOfTheYearOrPastIt) {
  struct Case {
    const char* what;
    DateRange range;
    bool startMoved;
    const char* expected;
  } cases[] = {
      {"start into the previous year", {D(2023, 12, 10), D(2024, 3, 15)}, true, "2023-12-10..2023-12-31"},
      {"start after the end", {D(2024, 4, 10), D(2024, 3, 15)}, true, "2024-04-10..2024-04-30"},
      {"start into February of a leap year", {D(2024, 2, 20), D(2024, 1, 15)}, true, "2024-02-20..2024-02-29"},
      {"start still before the end", {D(2024, 1, 5), D(2024, 3, 15)}, true, "2024-01-05..2024-03-15"},
      {"start on the end", {D(2024, 3, 15), D(2024, 3, 15)}, true, "2024-03-15..2024-03-15"},
      {"end before the start", {D(2024, 3, 1), D(2024, 2, 10)}, false, "2024-02-01..2024-02-10"},
      {"end into the next year", {D(2024, 3, 1), D(2025, 1, 20)}, false, "2025-01-01..2025-01-20"},
      {"end still after the start", {D(2024, 3, 1), D(2024, 12, 31)}, false, "2024-03-01..2024-12-31"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.startMoved ? AfterStartChanged(c.range) : AfterEndChanged(c.range)), c.expected) << c.what;
}

TEST(DateRange, OpensOnTheMonthOfTheFinancialDate) {
  EXPECT_EQ(Text(OpeningRange(D(2024, 3, 15))), "2024-03-01..2024-03-15");
  EXPECT_EQ(YearTextOf("2023-12-10"), "2023");
}

}  // namespace
}  // namespace velk::finance
