// See next_fin_day.h.
#include "finance/shell/next_fin_day.h"

#include <cstdio>
#include <string>

#include "platform/clock/clock.h"

namespace velk::finance {

DayStep NextDayStep(std::string_view finDate) {
  const std::string text(finDate);
  int year = 0, month = 0, day = 0;
  clock::DateTime today;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) != 3 || !clock::MakeDate(year, month, day, today))
    return DayStep::SameMonth;
  const clock::DateTime next = clock::AddDays(today, 1);
  if (next.year != today.year) return DayStep::YearEnd;
  if (next.month != today.month) return DayStep::MonthEnd;
  return DayStep::SameMonth;
}

}  // namespace velk::finance
