// Work run off the window's thread: its result, or its exception, reaches the caller as if
// the caller had run it.
#include "server/window/off_window_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/ui/testing/qt_test_support.h"

namespace velk::server {
namespace {

// An exception left on the worker thread ends the process (std::terminate): one failing
// administration step would take the whole server with it. The caller must get it instead,
// on its own thread, where it can be handled.
TEST(RunOffWindowThreadTest, HandsBackTheResultOrTheExceptionOnTheCallersThread) {
  ui::testing::App();
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  EXPECT_EQ(RunOffWindowThread([&] {
              ranOn = std::this_thread::get_id();
              return std::string("done");
            }),
            "done");
  EXPECT_NE(ranOn, caller);

  EXPECT_THROW(RunOffWindowThread([]() -> int { throw std::runtime_error("refused"); }), std::runtime_error);
  EXPECT_THROW(RunOffWindowThread([] { throw std::logic_error("refused"); }), std::logic_error);
}

}  // namespace
}  // namespace velk::server
