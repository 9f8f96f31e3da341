// The statements' and statistics' tests against the real server: the first quarter's books
// (query_books_client.h) with the goods moved as the quarter's verified bills move them
// (QueryBooksTest::MoveQuarterGoods), a stand-in that fails one request on demand, and the
// clock pinned on 2024-03-20, the system date the statistics open on (the financial date is
// 2024-03-15).
#pragma once

#include <QDate>
#include <QString>

#include "clientnet/ui/date_ctrl_ex.h"
#include "finance/queries/tests/query_books_client.h"
#include "platform/clock/clock.h"
#include "platform/clock/test_time.h"
#include "platform/ui/testing/dialog_driver.h"

namespace velk::finance::testing {

// Pins the clock before the server starts and lets it go after the server has stopped.
class ClockPinnedOnMarch20 {
 protected:
  ClockPinnedOnMarch20() { clock::PinClock(clock::At(2024, 3, 20)); }
  ~ClockPinnedOnMarch20() { clock::SetClockForTesting({}); }
};

class StatementBooksTest : private ClockPinnedOnMarch20, public FailingQueryBooksTest {
 protected:
  void SetUp() override {
    FailingQueryBooksTest::SetUp();
    MoveQuarterGoods();
  }
};

// A date set in a date control as the user sets it (the change is notified).
inline void UserSetsDate(const ui::testing::Controls& d, int id, int year, int month, int day) {
  d.Get<clientui::CDateCtrlEx>(id)->setDate(QDate(year, month, day));
}

}  // namespace velk::finance::testing
