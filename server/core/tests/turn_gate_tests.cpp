// TurnGate: a bounded number inside at once, the waiting ones let in by turns among their
// keys, in the order they came under each.
#include "server/core/turn_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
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

// A holder that enters on a thread of its own and keeps its place until Leave.
class Entering {
 public:
  Entering(TurnGate& gate, const std::string& key)
      : thread_([this, &gate, key] {
          const TurnGate::Pass pass = gate.Enter(key);
          in_ = true;
          leave_.wait();
        }) {}
  ~Entering() { Leave(); }
  Entering(const Entering&) = delete;
  Entering& operator=(const Entering&) = delete;
  bool in() const { return in_; }
  // Waits (bounded) until it is in.
  bool UntilIn() const {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!in_ && std::chrono::steady_clock::now() < bound) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return in_;
  }
  void Leave() {
    if (!thread_.joinable()) return;
    leaveNow_.set_value();
    thread_.join();
  }

 private:
  std::atomic<bool> in_{false};
  std::promise<void> leaveNow_;
  std::shared_future<void> leave_ = leaveNow_.get_future().share();
  std::thread thread_;
};

// Two addresses each at half the places held every place: a small question of a third
// waited for one of their books to end. Keys that hold places take another only while more
// than half are free; the rest go to keys that hold none; once more is free, the key that
// holds the fewest is let in first.
TEST(TurnGate, KeysThatHoldPlacesLeaveHalfToKeysThatHoldNone) {
  TurnGate gate(8);
  std::vector<TurnGate::Pass> a, others;
  for (int i = 0; i < 4; ++i) a.push_back(gate.Enter("a"));
  Entering moreOfA(gate, "a");  // a holds its half
  UntilWaiting(gate, 1);
  others.push_back(gate.Enter("b"));  // at once: b holds none
  Entering moreOfB(gate, "b");        // half are not free
  UntilWaiting(gate, 2);
  for (const char* key : {"c", "d", "e"}) others.push_back(gate.Enter(key));
  Entering f(gate, "f");
  UntilWaiting(gate, 3);
  a.pop_back();  // one free: f, which holds none, is let in
  EXPECT_TRUE(f.UntilIn());
  f.Leave();
  others.erase(others.begin() + 1, others.end());  // four free: not more than half
  EXPECT_FALSE(moreOfA.in());
  EXPECT_FALSE(moreOfB.in());
  a.pop_back();  // five free: b holds the fewest
  EXPECT_TRUE(moreOfB.UntilIn());
  EXPECT_FALSE(moreOfA.in());
  a.pop_back();
  EXPECT_TRUE(moreOfA.UntilIn());
}

// The request server takes a query's place before it gives the query a worker: TryEnter
// never waits, and gives a place by the same shares.
TEST(TurnGate, TryEnterGivesAPlaceOnlyWithinTheShares) {
  TurnGate gate(4);
  std::vector<TurnGate::Pass> held;
  for (int i = 0; i < 2; ++i) {
    TurnGate::Pass pass = gate.TryEnter("a");
    ASSERT_TRUE(pass);
    held.push_back(std::move(pass));
  }
  EXPECT_FALSE(gate.TryEnter("a")) << "beyond a's half";
  TurnGate::Pass b = gate.TryEnter("b");
  ASSERT_TRUE(b);
  EXPECT_FALSE(gate.TryEnter("b")) << "into the half kept for keys that hold none";
  TurnGate::Pass c = gate.TryEnter("c");
  ASSERT_TRUE(c);
  EXPECT_FALSE(gate.TryEnter("d")) << "every place held";
  EXPECT_EQ(gate.inside(), 4);
  c.Release();
  EXPECT_EQ(gate.inside(), 3);
  EXPECT_EQ(gate.insideOf("a"), 2);
}

}  // namespace
}  // namespace velk::server
