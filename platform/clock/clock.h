// The one clock of every program, and the date-time value the system passes around
// (the SYSTEMTIME of the original). Tests pin the clock; nothing else reads the system time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velk::clock {

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 0;  // 0 = Sunday
};

DateTime Now();  // local time, or the pinned clock

// Replaces the clock (tests); an empty function restores the system clock.
void SetClockForTesting(std::function<DateTime()> fn);
// A clock pinned at one moment, advanced only by the caller.
void PinClock(const DateTime& at);

std::string FormatDate(const DateTime& t);      // "%04d-%02d-%02d"
std::string FormatDateTime(const DateTime& t);  // "%04d-%02d-%02d %02d:%02d:%02d"
// Strict parsers: exactly "YYYY-MM-DD" / "YYYY-MM-DD hh:mm:ss" naming a real date and time.
bool ParseDate(std::string_view s, DateTime& out);
bool ParseDateTime(std::string_view s, DateTime& out);
// A valid date/time value built from fields (computes dayOfWeek); false when not a real date.
bool MakeDate(int year, int month, int day, DateTime& out);
int DaysInMonth(int year, int month);
DateTime AddDays(const DateTime& d, int days);              // date part only; time fields kept
int CompareDateTime(const DateTime& a, const DateTime& b);  // to the second: <0, 0, >0

}  // namespace velk::clock
