// For tests: a moment written as its fields, a real date with its day of the week, to pin
// the clock with or to stamp an expected record. A moment without a time of day is nine in
// the morning, inside office hours.
#pragma once

#include "platform/clock/clock.h"

namespace velk::clock {

inline DateTime At(int year, int month, int day, int hour = 9, int minute = 0, int second = 0) {
  DateTime t;
  MakeDate(year, month, day, t);
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

}  // namespace velk::clock
