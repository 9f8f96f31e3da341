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
  // Text that does not parse as three numbers, or that MakeDate rejects, yields SameMonth, so no
  // settlement question is asked.
  if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) != 3 || !clock::MakeDate(year, month, day, today))
    return DayStep::SameMonth;
  const clock::DateTime next = clock::AddDays(today, 1);
  // The year test must come first: on a year's last day both the year and the month change, and
  // only YearEnd may be reported.
  if (next.year != today.year) return DayStep::YearEnd;
  if (next.month != today.month) return DayStep::MonthEnd;
  return DayStep::SameMonth;
}

const char* DayStepWords(DayStep step) {
  switch (step) {
    case DayStep::MonthEnd: return kMonthEndWords;
    case DayStep::YearEnd: return kYearEndWords;
    case DayStep::SameMonth: break;
  }
  return kNextDayWords;
}

std::string DayMoveOutcomeText(DayMoveFound found, DayStep step, std::string_view reason, std::string_view serverDay) {
  const std::string words = DayStepWords(step);
  const std::string day(serverDay);
  std::string text(reason);
  // Each case joins the reason, a fixed lead-in, the step's words and, except for kUnknown, the
  // server's day; kMovedBefore opens with its own text instead of the reason.
  switch (found) {
    case DayMoveFound::kUnknown: return text + kDayMayHaveMovedText + words + kDayMayNotHaveMovedText;
    case DayMoveFound::kMoved: return text + kDayMovedText + words + kServerDayText + day + "。";
    case DayMoveFound::kNotMoved: return text + kDayNotMovedText + words + kServerDayStillText + day + "。";
    case DayMoveFound::kMovedBefore:
      return std::string(kEarlierMoveLostText) + kDayMovedText + words + kServerDayText + day + kNoFurtherMoveText;
  }
  // Reached only for a value outside the enum, and returns the reason alone.
  return text;
}

}  // namespace velk::finance
