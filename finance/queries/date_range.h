// The date range of the query dialogs: a start and an end date within one calendar year,
// the start not after the end. A dialog opens on the financial date as its end and the
// first day of that month as its start. When the user moves one date so that the range
// would cross a year or turn round, the other date follows: a changed start moves the end
// to the last day of the start's month, a changed end moves the start to the first day of
// the end's month. The year the requests name is the start's.
#pragma once

#include <string>

#include "platform/clock/clock.h"

namespace velk::finance {

struct DateRange {
  clock::DateTime start;
  clock::DateTime end;
};

// The range a dialog opens with: from the first of the date's month to the date.
DateRange OpeningRange(const clock::DateTime& end);
// The range after the user changed its start, or its end.
DateRange AfterStartChanged(const DateRange& range);
DateRange AfterEndChanged(const DateRange& range);

// The year text of a range's requests: the first four characters of the start date's text.
std::string YearTextOf(const std::string& startText);

}  // namespace velk::finance
