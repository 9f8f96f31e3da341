// RequestLine: the requests waiting for a worker, in line by address, handed out by turns
// among the addresses, each with the worker it takes, only when it can start.
#include "server/core/request_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/core/fair_places.h"
#include "server/core/peer_shares.h"

namespace velk::server {
namespace {

struct Job {
  std::uint64_t id = 0;
  std::string address;
};

// A line of `workers` workers, shared as the request server shares them (fair_places.h), and
// the requests given to it, each numbered by its arrival.
class Line {
 public:
  explicit Line(std::size_t workers) : shares_(workers, 4) {}
  void Add(const std::string& address, int count = 1, RequestLine<Job>::TimePoint at = {}) {
    for (int i = 0; i < count; ++i) line_.Add({++lastId_, address}, at);
  }
  // The next request that may start (all may, unless `may` says otherwise), its worker kept
  // until Finish; "" when none may start.
  std::string Next(const std::function<bool(const Job&)>& may = {}) {
    const auto workers = [&](const std::string& address) -> std::optional<std::size_t> {
      const std::size_t own = atWork_.HeldBy(address);
      if (!shares_.MayTake(own, atWork_.held())) return std::nullopt;
      return own;
    };
    Job job;
    if (!line_.Take(
            workers, [&](Job& j) { return !may || may(j); }, job))
      return "";
    working_.push_back({job, atWork_.Take(job.address)});
    return job.address + "#" + std::to_string(job.id);
  }
  // The request at work given back to the line as one that gave way, its worker let go.
  void GiveWay(std::size_t at) {
    Job job = working_.at(at).job;
    working_.erase(working_.begin() + static_cast<long>(at));
    line_.PutBack(job);
  }
  void Finish(std::size_t at) { working_.erase(working_.begin() + static_cast<long>(at)); }
  // As the request server asks it: at work, in line, or come within a second.
  bool OthersThan(const std::string& address, RequestLine<Job>::TimePoint now) const {
    return atWork_.addresses() > (atWork_.HeldBy(address) > 0 ? 1 : 0) || line_.OthersThan(address, now);
  }
  std::size_t workersHeld() const { return atWork_.held(); }
  std::size_t workersHeldBy(const std::string& address) const { return atWork_.HeldBy(address); }
  std::size_t waiting() const { return line_.size(); }

 private:
  struct AtWork {
    Job job;
    PeerShares::Place worker;
  };
  const FairPlaces shares_;
  PeerShares atWork_;
  RequestLine<Job> line_;
  std::vector<AtWork> working_;  // after atWork_: their places give back into it
  std::uint64_t lastId_ = 0;
};

// Two addresses' 150 books each, in one line in the order they came, kept a save and a year
// list of a third waiting for seconds behind them. An address that holds nothing is served
// next, however many requests the others have in line before it.
TEST(RequestLine, ARequestOfAnAddressThatHoldsNothingIsTheNextServed) {
  Line line(64);
  line.Add("busy", 150);
  EXPECT_EQ(line.Next(), "busy#1");
  line.Add("other");
  EXPECT_EQ(line.Next(), "other#151");
  EXPECT_EQ(line.Next(), "busy#2");
}

// Of addresses that hold as many workers, the one served longest ago goes first, so that two
// busy addresses take turns, and each address's requests keep the order they came in.
TEST(RequestLine, BusyAddressesTakeTurnsAndEachKeepsItsOrder) {
  Line line(64);
  line.Add("a", 3);
  line.Add("b", 3);
  std::vector<std::string> served;
  for (int i = 0; i < 6; ++i) served.push_back(line.Next());
  EXPECT_EQ(served, (std::vector<std::string>{"a#1", "b#4", "a#2", "b#5", "a#3", "b#6"}));
  EXPECT_EQ(line.Next(), "");
}

// A request that waits for something beyond a worker (its query turn, room for its answer)
// takes no worker: the address's next one that can start goes, and another address's.
TEST(RequestLine, ARequestThatCannotStartHoldsNoWorkerAndThoseThatCanGo) {
  Line line(2);
  line.Add("a", 2);  // #1 waits for its turn, #2 is a save
  line.Add("b");     // #3 waits for its turn too
  const auto noTurn = [](const Job& j) { return j.id == 2; };
  EXPECT_EQ(line.Next(noTurn), "a#2");
  EXPECT_EQ(line.Next(noTurn), "");
  EXPECT_EQ(line.workersHeld(), 1u);
  EXPECT_EQ(line.waiting(), 2u);
  EXPECT_EQ(line.Next(), "b#3");  // b holds none: before a's first
  EXPECT_EQ(line.Next(), "");     // both workers held
}

// A query whose answer found no room went back ahead of every newer request, other
// addresses' included. It goes back into its place among its own address's requests only.
TEST(RequestLine, ARequestThatGaveWayGoesBackAmongItsOwnAddresssOnly) {
  Line line(64);
  line.Add("a", 2);
  EXPECT_EQ(line.Next(), "a#1");
  line.Add("b");
  line.GiveWay(0);
  EXPECT_EQ(line.Next(), "b#3");
  EXPECT_EQ(line.Next(), "a#1");
  EXPECT_EQ(line.Next(), "a#2");
}

// One address held three workers in four, and two held them all. One address takes half the
// workers at most; addresses that hold some take no more once a quarter is left, which goes
// to addresses that hold none, one each.
TEST(RequestLine, OneAddressHoldsHalfTheWorkersAndTheLastQuarterIsForAddressesThatHoldNone) {
  Line line(8);
  line.Add("a", 10);
  line.Add("b", 10);
  std::vector<std::string> served;
  for (std::string next = line.Next(); !next.empty(); next = line.Next()) served.push_back(next.substr(0, 1));
  EXPECT_EQ(served, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
  line.Add("c", 2);
  line.Add("d");
  EXPECT_EQ(line.Next(), "c#21");
  EXPECT_EQ(line.Next(), "d#23");
  EXPECT_EQ(line.Next(), "");  // every worker held
  line.Finish(0);              // one of a's: a quarter is not left, so none of a, b or c takes it
  EXPECT_EQ(line.Next(), "");
  line.Add("e");
  EXPECT_EQ(line.Next(), "e#24");  // e holds none
  EXPECT_EQ(line.workersHeldBy("a"), 2u);
  EXPECT_EQ(line.workersHeldBy("b"), 3u);
}

// The query turns are not shared while an address is alone on the server (turn_gate.h). An
// office that asked every 100 ms beside one address's books found that address at every
// processor each time it came, as it was not counted between its requests: another address
// is there while it has a request in line or at work, and for a second after its last one
// came in.
TEST(RequestLine, AnotherAddressIsThereWhileItHasARequestAndForASecondAfterItsLastCameIn) {
  using namespace std::chrono_literals;
  const RequestLine<Job>::TimePoint t0{};
  Line line(8);
  line.Add("a", 1, t0);
  EXPECT_FALSE(line.OthersThan("a", t0)) << "alone";
  line.Add("b", 1, t0 + 100ms);
  EXPECT_TRUE(line.OthersThan("a", t0 + 100ms)) << "b in line";
  EXPECT_EQ(line.Next(), "a#1");
  EXPECT_EQ(line.Next(), "b#2");
  EXPECT_TRUE(line.OthersThan("a", t0 + 200ms)) << "b at work";
  line.Finish(1);
  EXPECT_TRUE(line.OthersThan("a", t0 + 900ms)) << "b asked 800 ms ago";
  EXPECT_FALSE(line.OthersThan("a", t0 + 1100ms)) << "b asked over a second ago";
  EXPECT_TRUE(line.OthersThan("b", t0 + 1100ms)) << "a at work";
}

// An address that asks without a pause does not hide another that came a moment before it,
// however many requests it sends after, nor keeps one that came earlier on the server. Each
// request here is served and done with before the next comes, so that only arrivals count.
TEST(RequestLine, AnAddressAskingWithoutAPauseHidesNoOtherThatCameWithinTheSecond) {
  using namespace std::chrono_literals;
  const RequestLine<Job>::TimePoint t0{};
  Line line(8);
  const auto serve = [&](const std::string& address, int count, RequestLine<Job>::TimePoint at) {
    for (int i = 0; i < count; ++i) {
      line.Add(address, 1, at);
      ASSERT_FALSE(line.Next().empty());
      line.Finish(0);
    }
  };
  serve("c", 1, t0);
  serve("b", 1, t0 + 100ms);
  serve("a", 10000, t0 + 200ms);
  const struct {
    const char* asker;
    std::chrono::milliseconds at;
    bool others;
  } kLooks[] = {
      {"a", 1050ms, true},   // b came 950 ms ago
      {"a", 1100ms, false},  // b a second ago, c longer
      {"b", 1100ms, true},   // a came 900 ms ago
      {"c", 1199ms, true},  {"c", 1200ms, false},
  };
  for (const auto& look : kLooks) {
    SCOPED_TRACE(std::string(look.asker) + " at " + std::to_string(look.at.count()) + " ms");
    EXPECT_EQ(line.OthersThan(look.asker, t0 + look.at), look.others);
  }
  EXPECT_EQ(line.waiting(), 0u);
  EXPECT_EQ(line.workersHeld(), 0u);
}

}  // namespace
}  // namespace velk::server
