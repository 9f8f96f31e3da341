// What advancing the financial day crosses, read from the financial date before the step:
// the next day in the same month asks nothing; the first day of a new month asks for the
// month-end settlement, the first day of a new year for the year-end one (never both).
#pragma once

#include <string_view>

namespace velk::finance {

enum class DayStep { SameMonth, MonthEnd, YearEnd };

// finDate "YYYY-MM-DD" (read with "%d-%d-%d" and taken as a calendar date, as the frame does;
// a text that names no date counts as an ordinary day: the server judges it).
DayStep NextDayStep(std::string_view finDate);

inline constexpr const char* kMonthEndQuestion = "系统将进行月末结算并切换进入新的财务月度，确认继续？";
inline constexpr const char* kMonthEndCaption = "月末结算提示";
inline constexpr const char* kYearEndQuestion = "系统将进行年终结算并切换进入新的财务年度，确认继续？";
inline constexpr const char* kYearEndCaption = "年终结算提示";

}  // namespace velk::finance
