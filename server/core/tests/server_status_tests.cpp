// The minute's status step of the window and the headless server: the clock step in a
// transaction of its own, which never waits for a database that a request or a settlement
// holds.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "platform/clock/clock.h"
#include "server/core/tests/data_folder_fixture.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using namespace std::chrono_literals;

clock::DateTime At(int h, int mi) {
  clock::DateTime t;
  clock::MakeDate(2024, 3, 15, t);
  t.hour = h;
  t.minute = mi;
  return t;
}

class ServerStatusTest : public DataFolderTest {
 protected:
  void TearDown() override {
    clock::SetClockForTesting({});
    DataFolderTest::TearDown();
  }
  std::string StoredTime() { return Text("select CurrentSystemTime from SystemPara"); }
};

// The status step runs on the window's thread and on the thread that waits for the stop
// signals. A settlement holds the database lock for its whole run: a step that waited for
// it would freeze the window and keep SIGTERM unanswered for as long. Checking the lock
// first and taking it afterwards is not enough either, since the settlement can take it in
// between.
TEST_F(ServerStatusTest, StoresTheServerTimeButNeverWaitsForABusyDatabase) {
  clock::PinClock(At(10, 0));
  Start();
  clock::PinClock(At(10, 1));
  clock::DateTime now;
  std::string message;
  int status = -99;
  ASSERT_TRUE(dba->TryGetServerStatus(now, message, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(now.minute, 1);
  EXPECT_EQ(StoredTime(), "2024-03-15 10:01:00");

  clock::PinClock(At(10, 2));
  std::unique_lock<std::mutex> held = dba->LockDatabase();
  auto attempt = std::async(std::launch::async, [this] {
    clock::DateTime when;
    std::string text;
    int result = 0;
    return dba->TryGetServerStatus(when, text, result);
  });
  const bool returned = attempt.wait_for(30s) == std::future_status::ready;
  held.unlock();
  ASSERT_TRUE(returned) << "the status step waited for the database lock";
  EXPECT_FALSE(attempt.get());
  EXPECT_EQ(StoredTime(), "2024-03-15 10:01:00");
}

}  // namespace
}  // namespace velk::server
