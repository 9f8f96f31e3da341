// What advancing the financial day crosses, read from the financial date before the step:
// the next day in the same month asks nothing; the first day of a new month asks for the
// month-end settlement, the first day of a new year for the year-end one (never both).
//
// A move whose answer never came may have been made: the server moves the day, and settles
// the month or the year it closes, in one transaction, and the day it keeps afterwards (a
// sign-in reads it) tells whether it did. DayMoveOutcomeText words each thing the look can
// find, for the step that was asked for.
#pragma once

#include <string>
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

// What the step does, as the texts below say it.
inline constexpr const char* kNextDayWords = "切换到下一财务日";
inline constexpr const char* kMonthEndWords = "进行月末结算并切换进入新的财务月度";
inline constexpr const char* kYearEndWords = "进行年终结算并切换进入新的财务年度";
const char* DayStepWords(DayStep step);

// The pieces of the texts, around the step's words and the day the look found.
inline constexpr const char* kDayMayHaveMovedText = "服务器可能已经";
inline constexpr const char* kDayMayNotHaveMovedText =
    "，也可能没有；再次点击“下一财务日”时将先查看服务器上的财务日期，不会多切换一日。";
inline constexpr const char* kDayMovedText = "服务器已经";
inline constexpr const char* kDayNotMovedText = "服务器没有";
inline constexpr const char* kEarlierMoveLostText = "上次切换财务日期没有收到应答，";
inline constexpr const char* kServerDayText = "，当前财务日期为";
inline constexpr const char* kServerDayStillText = "，当前财务日期仍为";
inline constexpr const char* kNoFurtherMoveText = "；本次没有再切换。";

// What a look at the server's day found after a move whose answer was lost.
enum class DayMoveFound {
  kUnknown,      // the look got no answer either: moved or not
  kMoved,        // the server keeps another day than the one the move started from
  kNotMoved,     // it keeps that day
  kMovedBefore,  // found on the next press: the earlier move was made, this press moves nothing
};

// The box's text: `reason` the failure it follows (the lost answer's time-out, or the failed
// look's own message; none for kMovedBefore), `step` the move asked for, `serverDay` the day
// the look found (unused for kUnknown).
std::string DayMoveOutcomeText(DayMoveFound found, DayStep step, std::string_view reason, std::string_view serverDay);

}  // namespace velk::finance
