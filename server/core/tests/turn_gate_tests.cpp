// TurnGate: a bounded number inside at once, the waiting ones let in by turns among their
// keys, in the order they came under each.
#include "server/core/turn_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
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

// One address's 150 big books filled every place and the line behind them, so that a small
// query from another address waited for dozens of them to end. A place that comes free goes
// to the key with the fewest inside: the other key's one waiter goes before the many that
// came before it, and those then in the order they came.
TEST(TurnGate, AKeyWithFewInsideIsLetInBeforeTheManyOfAnotherThatCameEarlier) {
  TurnGate gate(2);
  std::optional<TurnGate::Pass> first(gate.Enter("busy"));
  std::optional<TurnGate::Pass> second(gate.Enter("busy"));
  std::mutex mutex;
  std::vector<std::string> order;
  std::vector<std::thread> waiters;
  const std::vector<std::string> keys{"busy", "busy", "busy", "other"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    waiters.emplace_back([&, i] {
      const TurnGate::Pass pass = gate.Enter(keys[i]);
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(keys[i] + std::to_string(i));
    });
    UntilWaiting(gate, static_cast<int>(i) + 1);
  }
  first.reset();  // one place goes round; the other stays held
  for (std::thread& t : waiters) t.join();
  second.reset();
  EXPECT_EQ(order, (std::vector<std::string>{"other3", "busy0", "busy1", "busy2"}));
}

// With all eight places at one address's 150 big books, every processor was theirs and a
// save from another address took four times its time on an idle server; with six, the
// median save still took more than twice. One key holds half the places at most: its next
// waits while places are free, which another key takes at once, and is let in when one of
// its own leaves.
TEST(TurnGate, OneKeyHoldsHalfThePlacesAndAnotherTakesTheRest) {
  TurnGate gate(4);
  std::vector<TurnGate::Pass> busy;
  for (int i = 0; i < 2; ++i) busy.push_back(gate.Enter("busy"));
  std::atomic<bool> nextIn{false};
  std::thread next([&] {
    const TurnGate::Pass pass = gate.Enter("busy");
    nextIn = true;
  });
  UntilWaiting(gate, 1);
  {
    const TurnGate::Pass other = gate.Enter("other");
    EXPECT_FALSE(nextIn);
  }
  EXPECT_EQ(gate.waiting(), 1);
  busy.pop_back();
  next.join();
  EXPECT_TRUE(nextIn);
  EXPECT_EQ(gate.waiting(), 0);
}

}  // namespace
}  // namespace velk::server
