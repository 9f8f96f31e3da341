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

// An office behind one address alone on the server got half the processors: a key held half
// the places however few others were there. Alone, a key takes every place; while other
// addresses are there, it holds half of them at most.
TEST(TurnGate, ALoneKeyTakesEveryPlaceAndHalfOnlyWhileOthersAreThere) {
  TurnGate gate(4);
  std::vector<TurnGate::Pass> busy;
  for (int i = 0; i < 4; ++i) {
    TurnGate::Pass pass = gate.TryEnter("busy");
    ASSERT_TRUE(pass) << "alone, place " << i;
    busy.push_back(std::move(pass));
  }
  EXPECT_FALSE(gate.TryEnter("busy")) << "every place held";
  busy.resize(3);
  EXPECT_FALSE(gate.TryEnter("busy", TurnGate::Kind::kSmall, true)) << "beyond its half beside others";
  EXPECT_TRUE(gate.TryEnter("busy", TurnGate::Kind::kSmall, false)) << "alone again";
}

// Two addresses each at half the places held every place: a small question of a third
// waited for one of their books to end. While another key waits, keys that hold places take
// another only while more than half are free; the rest go to keys that hold none, and once
// nobody else waits, the last one waiting takes what is free.
TEST(TurnGate, KeysThatHoldPlacesLeaveHalfToKeysThatHoldNoneWhileOthersWait) {
  TurnGate gate(8);
  std::vector<TurnGate::Pass> a, others;
  for (int i = 0; i < 4; ++i) a.push_back(gate.Enter("a"));
  for (const char* key : {"b", "c", "d", "e"}) others.push_back(gate.Enter(key));
  Entering moreOfA(gate, "a");
  Entering moreOfB(gate, "b");
  Entering f(gate, "f");
  UntilWaiting(gate, 3);
  a.pop_back();  // one free: f, which holds none, is let in
  EXPECT_TRUE(f.UntilIn());
  f.Leave();
  others.erase(others.begin() + 1, others.end());  // four free: not more than half
  EXPECT_FALSE(moreOfA.in());
  EXPECT_FALSE(moreOfB.in());
  EXPECT_EQ(gate.waiting(), 2);
  a.pop_back();  // five free: b, which holds the fewest, then a alone
  EXPECT_TRUE(moreOfB.UntilIn());
  EXPECT_TRUE(moreOfA.UntilIn());
}

// The request server takes a query's place before it gives the query a worker: TryEnter
// never waits, gives a place by the same shares while other addresses are there, and leaves
// a place given back during a look in which a try found none to the next look.
TEST(TurnGate, TryEnterGivesAPlaceOnlyWithinTheSharesAndLeavesOneGivenBackToTheNextLook) {
  TurnGate gate(4);
  std::vector<TurnGate::Pass> held;
  for (const char* key : {"a", "a", "b"}) held.push_back(gate.TryEnter(key));
  EXPECT_FALSE(gate.TryEnter("a", TurnGate::Kind::kSmall, true)) << "beyond a's half";
  EXPECT_FALSE(gate.TryEnter("b", TurnGate::Kind::kSmall, true)) << "into the half kept for keys that hold none";
  TurnGate::Pass c = gate.TryEnter("c", TurnGate::Kind::kSmall, true);
  ASSERT_TRUE(c);
  TurnGate::Look look;
  EXPECT_FALSE(gate.TryEnter("d", TurnGate::Kind::kSmall, false, look)) << "every place held";
  EXPECT_TRUE(look.Missed("d", TurnGate::Kind::kSmall));
  c.Release();
  EXPECT_FALSE(gate.TryEnter("e", TurnGate::Kind::kSmall, false, look)) << "d's turn came first";
  TurnGate::Look next;
  EXPECT_TRUE(gate.TryEnter("d", TurnGate::Kind::kSmall, false, next));
  EXPECT_EQ(gate.insideOf("a"), 2);
}

// With 64 or 150 addresses each holding two unread books, every turn was at a book and the
// year list of another address waited for over 30 s. Beyond the processors, a quarter more
// places (one of four) are for small answers only: a small question takes one while big
// answers of many keys hold every processor and more wait, and a big answer never does.
TEST(TurnGate, ASmallAnswerTakesAPlaceWhileBigAnswersOfManyKeysHoldEveryProcessor) {
  using Kind = TurnGate::Kind;
  TurnGate gate(4);
  ASSERT_EQ(gate.beyond(), 1);
  std::vector<TurnGate::Pass> books;
  for (const char* key : {"b1", "b2", "b3", "b4"}) books.push_back(gate.TryEnter(key, Kind::kBig, true));
  ASSERT_EQ(gate.inside(), 4);
  TurnGate::Look look;
  EXPECT_FALSE(gate.TryEnter("b5", Kind::kBig, true, look));
  EXPECT_FALSE(gate.TryEnter("b1", Kind::kBig, true, look));
  TurnGate::Pass small = gate.TryEnter("list", Kind::kSmall, true, look);
  EXPECT_TRUE(small) << "a small answer waited for a book";
  EXPECT_FALSE(gate.TryEnter("list2", Kind::kSmall, true)) << "the place beyond is held";
  books.pop_back();
  EXPECT_FALSE(gate.TryEnter("b5", Kind::kBig, true)) << "a big answer shared a processor with the small one";
  small.Release();
  EXPECT_TRUE(gate.TryEnter("b5", Kind::kBig, true));
}

// A query let in for a small answer whose answer outgrows it takes a place for a big one
// where one is free, and keeps the place it has; where every processor is held beside it,
// it stays a small one, to be given back.
TEST(TurnGate, ATurnForASmallAnswerBecomesOneForABigAnswerOnlyWhereItMayBeTaken) {
  using Kind = TurnGate::Kind;
  TurnGate gate(4);
  std::vector<TurnGate::Pass> books;
  for (const char* key : {"b1", "b2", "b3"}) books.push_back(gate.TryEnter(key, Kind::kBig, true));
  TurnGate::Pass grows = gate.TryEnter("g", Kind::kSmall, true);
  ASSERT_TRUE(grows);
  EXPECT_TRUE(grows.ForABigAnswer());
  EXPECT_EQ(grows.kind(), Kind::kBig);
  TurnGate::Pass beside = gate.TryEnter("h", Kind::kSmall, true);
  ASSERT_TRUE(beside);
  EXPECT_FALSE(beside.ForABigAnswer()) << "five at work on four processors";
  EXPECT_EQ(beside.kind(), Kind::kSmall);
  EXPECT_FALSE(gate.TryEnter("i", Kind::kSmall, true)) << "the place beyond is still held";
  books.pop_back();
  EXPECT_TRUE(beside.ForABigAnswer());
  EXPECT_TRUE(gate.TryEnter("i", Kind::kSmall, true)) << "the place beyond came back";
}

}  // namespace
}  // namespace velk::server
