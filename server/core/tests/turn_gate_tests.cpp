// TurnGate: a bounded number inside at once, the waiting ones let in in the order they came.
#include "server/core/turn_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velk::server {
namespace {

// Waits (bounded) until the gate has that many waiting.
void UntilWaiting(TurnGate& gate, int count) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (gate.waiting() < count && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(gate.waiting(), count);
}

// A query that came first must not be passed by later ones while it waits for a place: on
// a bare counting semaphore whoever asks when a place comes free takes it, and a heavy
// load can keep one waiting without bound.
TEST(TurnGate, WaitersAreLetInInTheOrderTheyCame) {
  TurnGate gate(1);
  std::optional<TurnGate::Pass> first(gate.Enter());
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&, i] {
      const TurnGate::Pass pass = gate.Enter();
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(i);
    });
    UntilWaiting(gate, i + 1);
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(order.empty());
  }
  first.reset();
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(gate.waiting(), 0);
}

}  // namespace
}  // namespace velk::server
