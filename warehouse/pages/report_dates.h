// The date rule of the report pages: both dates in one calendar year, the start not after
// the end. A start moved into another year or past the end takes the end to the last day of
// the start's month; an end moved into another year or before the start takes the start to
// the first day of the end's month.
#pragma once

#include "platform/clock/clock.h"

namespace velk::warehouse {

struct DateSpan {
  clock::DateTime start;
  clock::DateTime end;
};

DateSpan AfterStartChanged(DateSpan span);
DateSpan AfterEndChanged(DateSpan span);

}  // namespace velk::warehouse
