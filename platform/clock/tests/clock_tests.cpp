// Calendar rules and the pinnable clock.
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velk::clock {
namespace {

DateTime Date(int y, int m, int d) {
  DateTime t;
  EXPECT_TRUE(MakeDate(y, m, d, t)) << y << '-' << m << '-' << d;
  return t;
}

// Month-end closing and the period checks depend on the month's last day.
TEST(Clock, DaysInMonthKnowsLeapYears) {
  struct Case {
    int year, month, days;
  } cases[] = {
      {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28},  {2000, 2, 29}, {2100, 2, 28},
      {2024, 1, 31}, {2024, 4, 30}, {2024, 12, 31}, {2024, 13, 0}, {2024, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << '-' << c.month;
}

// A date typed or received as text must name a real day; 2023-02-29 stored in a voucher
// would fall outside every period.
TEST(Clock, ParsingAcceptsOnlyRealDatesInTheExactShape) {
  DateTime t;
  EXPECT_TRUE(ParseDate("2024-02-29", t));
  EXPECT_EQ(FormatDate(t), "2024-02-29");
  EXPECT_EQ(t.dayOfWeek, 4);  // a Thursday
  const char* bad[] = {"2023-02-29", "2024-04-31", "2024-13-01", "2024-00-10",         "2024-01-00",
                       "0000-01-01", "2024-1-05",  "2024/01/05", "2024-01-05 ",        " 2024-01-05",
                       "2024-01-5x", "",           "20240105",   "2024-01-05 00:00:00"};
  for (const char* s : bad) EXPECT_FALSE(ParseDate(s, t)) << s;
}

TEST(Clock, DateTimeParsingChecksTheTimeToo) {
  DateTime t;
  ASSERT_TRUE(ParseDateTime("2023-12-31 23:59:59", t));
  EXPECT_EQ(FormatDateTime(t), "2023-12-31 23:59:59");
  EXPECT_EQ(t.dayOfWeek, 0);  // a Sunday
  const char* bad[] = {"2023-12-31 24:00:00", "2023-12-31 12:60:00", "2023-12-31 12:00:60", "2023-02-29 12:00:00",
                       "2023-12-31T12:00:00", "2023-12-31 12:00",    "2023-12-31 1:00:00",  "2023-12-31"};
  for (const char* s : bad) EXPECT_FALSE(ParseDateTime(s, t)) << s;
}

// Reports that step over month and year ends, or back past a leap day.
TEST(Clock, AddDaysCrossesMonthAndYearEnds) {
  struct Case {
    DateTime from;
    int days;
    const char* to;
  } cases[] = {
      {Date(2024, 2, 28), 1, "2024-02-29"},  {Date(2023, 2, 28), 1, "2023-03-01"},
      {Date(2023, 12, 31), 1, "2024-01-01"}, {Date(2024, 1, 1), -1, "2023-12-31"},
      {Date(2024, 3, 1), -1, "2024-02-29"},  {Date(2000, 1, 1), 366, "2001-01-01"},
      {Date(1969, 12, 31), 1, "1970-01-01"}, {Date(2024, 5, 15), 0, "2024-05-15"},
  };
  for (const auto& c : cases) {
    DateTime r = AddDays(c.from, c.days);
    EXPECT_EQ(FormatDate(r), c.to);
    EXPECT_EQ(r.dayOfWeek, Date(r.year, r.month, r.day).dayOfWeek) << c.to;
  }
  DateTime withTime = Date(2024, 1, 31);
  withTime.hour = 13;
  withTime.minute = 5;
  EXPECT_EQ(FormatDateTime(AddDays(withTime, 1)), "2024-02-01 13:05:00");
}

TEST(Clock, CompareOrdersToTheSecondAndIgnoresMilliseconds) {
  DateTime a, b;
  ASSERT_TRUE(ParseDateTime("2024-01-01 10:00:00", a));
  ASSERT_TRUE(ParseDateTime("2024-01-01 10:00:01", b));
  EXPECT_LT(CompareDateTime(a, b), 0);
  EXPECT_GT(CompareDateTime(b, a), 0);
  DateTime c = a;
  c.millisecond = 999;
  c.dayOfWeek = 3;
  EXPECT_EQ(CompareDateTime(a, c), 0);
  ASSERT_TRUE(ParseDateTime("2023-12-31 23:59:59", b));
  EXPECT_GT(CompareDateTime(a, b), 0);
}

// Month-end tests pin the clock; a clock that stayed pinned would freeze the next test.
TEST(Clock, PinnedClockAnswersUntilReleased) {
  DateTime at;
  ASSERT_TRUE(ParseDateTime("2023-12-31 23:59:58", at));
  at.millisecond = 250;
  PinClock(at);
  std::vector<std::thread> readers;
  std::vector<int> wrong(4, 0);
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([i, &at, &wrong] {
      for (int k = 0; k < 500; ++k) wrong[i] += CompareDateTime(Now(), at) != 0;
    });
  }
  for (auto& r : readers) r.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  EXPECT_EQ(Now().millisecond, 250);

  SetClockForTesting({});
  DateTime now = Now();
  DateTime check;
  EXPECT_TRUE(MakeDate(now.year, now.month, now.day, check));
  EXPECT_EQ(now.dayOfWeek, check.dayOfWeek);
  EXPECT_GT(now.year, 2023);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LT(now.millisecond, 1000);
}

}  // namespace
}  // namespace velk::clock
