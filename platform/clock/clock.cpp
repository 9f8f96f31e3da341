// The process clock and calendar arithmetic on DateTime. Every reader of the time goes
// through Now(), so a test that pins the clock controls month-end and year-end for the
// whole program. Dates are proleptic Gregorian; day numbers count from 1970-01-01.
#include "platform/clock/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace velk::clock {
namespace {

// A function-local static exists before its first use, whatever order static objects across files
// are initialized in.
std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

// Empty until a test sets it; Now() uses the system clock while it is empty. Read and written only
// under ClockMutex.
std::function<DateTime()>& TestClock() {
  static std::function<DateTime()> fn;
  return fn;
}

// The instant is taken once as milliseconds, so the seconds given to localtime_r and the
// millisecond field come from the same moment. localtime_r fills the caller's own struct tm, so
// concurrent callers share nothing.
DateTime SystemNow() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = static_cast<int>(ms % 1000);
  t.dayOfWeek = tm.tm_wday;
  return t;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1970-01-01 to the given civil date (H. Hinnant's days_from_civil).
long long DaysFromCivil(int y, int m, int d) {
  // January and February count as months 13 and 14 of the year before, so a leap day ends its
  // year. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  // Inverse of DaysFromCivil. For z 0: doe 135080, yoe 369, doy 306, mp 10, so day 1, month 1 and
  // year 369 + 1600 + 1 = 1970.
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1970-01-01 was a Thursday.
int WeekdayOf(long long days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }

// Reads exactly `width` ASCII digits at s[pos], advancing pos.
bool Digits(std::string_view s, std::size_t& pos, int width, int& out) {
  // Length is checked first, so every read stays inside s; on failure pos is unchanged, though out
  // may hold some digits.
  if (pos + width > s.size()) return false;
  out = 0;
  for (int i = 0; i < width; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += width;
  return true;
}

bool Literal(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

bool ParseDatePart(std::string_view s, std::size_t& pos, int& y, int& m, int& d) {
  return Digits(s, pos, 4, y) && Literal(s, pos, '-') && Digits(s, pos, 2, m) && Literal(s, pos, '-') &&
         Digits(s, pos, 2, d);
}

}  // namespace

// The function is copied under the lock and called outside it, so a slow test clock does not hold
// up other readers or SetClockForTesting.
DateTime Now() {
  std::function<DateTime()> fn;
  {
    std::lock_guard<std::mutex> lock(ClockMutex());
    fn = TestClock();
  }
  return fn ? fn() : SystemNow();
}

void SetClockForTesting(std::function<DateTime()> fn) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  TestClock() = std::move(fn);
}

void PinClock(const DateTime& at) {
  SetClockForTesting([at] { return at; });
}

std::string FormatDate(const DateTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

std::string FormatDateTime(const DateTime& t) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool MakeDate(int year, int month, int day, DateTime& out) {
  // DaysInMonth gives 0 for a month outside 1..12, so any day fails there; year 0 fails too, as
  // "0000-01-01" does.
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  out = DateTime{};
  out.year = year;
  out.month = month;
  out.day = day;
  out.dayOfWeek = WeekdayOf(DaysFromCivil(year, month, day));
  return true;
}

bool ParseDate(std::string_view s, DateTime& out) {
  std::size_t pos = 0;
  int y, m, d;
  if (!ParseDatePart(s, pos, y, m, d) || pos != s.size()) return false;
  return MakeDate(y, m, d, out);
}

bool ParseDateTime(std::string_view s, DateTime& out) {
  std::size_t pos = 0;
  int y, m, d, hh, mm, ss;
  bool shape = ParseDatePart(s, pos, y, m, d) && Literal(s, pos, ' ') && Digits(s, pos, 2, hh) &&
               Literal(s, pos, ':') && Digits(s, pos, 2, mm) && Literal(s, pos, ':') && Digits(s, pos, 2, ss) &&
               pos == s.size();
  // The date is built in a local t, so out stays untouched when the date part turns out not to be
  // real.
  if (!shape || hh > 23 || mm > 59 || ss > 59) return false;
  DateTime t;
  if (!MakeDate(y, m, d, t)) return false;
  t.hour = hh;
  t.minute = mm;
  t.second = ss;
  out = t;
  return true;
}

DateTime AddDays(const DateTime& d, int days) {
  DateTime t = d;
  // The copy keeps the time fields and millisecond; only the date and the weekday change, e.g.
  // 2024-02-28 plus 1 gives 2024-02-29.
  long long n = DaysFromCivil(d.year, d.month, d.day) + days;
  CivilFromDays(n, t.year, t.month, t.day);
  t.dayOfWeek = WeekdayOf(n);
  return t;
}

int CompareDateTime(const DateTime& a, const DateTime& b) {
  // Compared most significant field first; millisecond and dayOfWeek are left out.
  const int left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
  const int right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
  for (int i = 0; i < 6; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace velk::clock
