// TurnGate: a bounded number inside at once, of two kinds, shared among their keys.
#include "server/core/turn_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velk::server {
namespace {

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
// waited for one of their books to end. While other keys are there, keys that hold places
// take another only while more than half are free; the rest go to keys that hold none. Which
// of them tries first is the request line's order (RequestExchangeCap tests it on the road).
TEST(TurnGate, KeysThatHoldPlacesLeaveHalfToKeysThatHoldNoneWhileOthersAreThere) {
  TurnGate gate(8);
  std::vector<TurnGate::Pass> a, others;
  for (int i = 0; i < 4; ++i) a.push_back(gate.TryEnter("a", TurnGate::Kind::kSmall, true));
  for (const char* key : {"b", "c", "d", "e"}) others.push_back(gate.TryEnter(key, TurnGate::Kind::kSmall, true));
  ASSERT_EQ(gate.inside(), 8);
  a.pop_back();  // one free: f, which holds none, takes it
  TurnGate::Pass f = gate.TryEnter("f", TurnGate::Kind::kSmall, true);
  EXPECT_TRUE(f);
  f.Release();
  others.erase(others.begin() + 1, others.end());  // four free: not more than half
  EXPECT_FALSE(gate.TryEnter("a", TurnGate::Kind::kSmall, true));
  EXPECT_FALSE(gate.TryEnter("b", TurnGate::Kind::kSmall, true));
  a.pop_back();  // five free: one more for a key that holds some, then half are left
  TurnGate::Pass b = gate.TryEnter("b", TurnGate::Kind::kSmall, true);
  EXPECT_TRUE(b);
  EXPECT_FALSE(gate.TryEnter("a", TurnGate::Kind::kSmall, true));
  EXPECT_TRUE(gate.TryEnter("a", TurnGate::Kind::kSmall, false)) << "alone, a takes what is free";
}

// The request server takes a query's place before it gives the query a worker: TryEnter
// never waits and gives a place by the same shares while other addresses are there. A place
// given back while the server looked at its line went to a key whose turn came after one that
// had found none: the places are counted under the server's lock, which its look holds, so
// that one given back meanwhile comes back only once the look is over, for the next.
TEST(TurnGate, TryEnterGivesAPlaceOnlyWithinTheSharesAndOneGivenBackDuringALookAfterIt) {
  std::mutex line;  // the request server's
  std::atomic<int> placesBack{0};
  TurnGate gate(4);
  gate.Serve(&line, [&] { ++placesBack; });
  std::unique_lock<std::mutex> look(line);
  std::vector<TurnGate::Pass> held;
  for (const char* key : {"a", "a", "b"}) held.push_back(gate.TryEnter(key));
  EXPECT_FALSE(gate.TryEnter("a", TurnGate::Kind::kSmall, true)) << "beyond a's half";
  EXPECT_FALSE(gate.TryEnter("b", TurnGate::Kind::kSmall, true)) << "into the half kept for keys that hold none";
  TurnGate::Pass c = gate.TryEnter("c", TurnGate::Kind::kSmall, true);
  ASSERT_TRUE(c);
  EXPECT_FALSE(gate.TryEnter("d")) << "every place held";
  std::thread givesBack([pass = std::move(c)]() mutable { pass.Release(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(gate.TryEnter("e")) << "d's turn came first";
  look.unlock();
  givesBack.join();
  EXPECT_EQ(placesBack, 1);
  look.lock();
  TurnGate::Pass d = gate.TryEnter("d");
  look.unlock();  // a pass ends holding no lock
  EXPECT_TRUE(d);
  d.Release();
  EXPECT_EQ(gate.insideOf("a"), 2);
  held.clear();
  gate.Serve(nullptr, {});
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
  EXPECT_FALSE(gate.TryEnter("b5", Kind::kBig, true));
  EXPECT_FALSE(gate.TryEnter("b1", Kind::kBig, true));
  TurnGate::Pass small = gate.TryEnter("list", Kind::kSmall, true);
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
