// A stop (what SIGTERM and closing the server window run) while the year-end of a large year
// is at work, against the real core: the time from the stop's beginning to its end. The
// stop gives running work its grace (3 s), then interrupts it: the database step at work
// runs to its end (emptying a whole table is one step), then the year-end's one transaction
// is rolled back (the archive it was filling deleted) before the database closes. So the
// stop lasts the grace plus that step and the rollback, which grow with how far the
// year-end had got when it was cut. No goal: the words on the stop in docs/OPERATIONS.md rest on it.
//
// Books: a year of sales on account (four lines each: 200 customers, 20 goods, two stores),
// built once, kept and put back before each iteration. The whole year-end is timed once on
// them (counter year_end_s). Each iteration starts the server on the books, signs in, sends
// the financial day that closes 2024 and stops the server so that the grace ends the given
// percentage of the way through the year-end.
//
// Counters: grace_s, the grace of the settings; after_grace_s, what the stop took beyond it
// (the step, the rollback, closing the files); year_ends_answered, the iterations whose
// year-end was answered rather than cut off: it ended within the grace, or was already
// committing when the grace ended (their stop measures no rollback).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "bench/bench_books.h"
#include "platform/clock/clock.h"
#include "platform/clock/test_time.h"
#include "server/testing/base_record_requests.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/settlement_records.h"

namespace {

using velk::server::PostingLine;
using velk::testing::TestServer;
namespace wire = velk::wire;

// A sale on account with its cost, to one of 200 customers, of one of 20 goods in one of
// two stores.
std::vector<PostingLine> Sale(int n) {
  return velk::bench::SaleOnAccount<PostingLine>(20000001 + n % 200, 30000001 + n % 20, 11 + n % 2, 0);
}

// Books of 2024 on its last financial day, `vouchers` sales spread over the year.
class ClosingBooks {
 public:
  explicit ClosingBooks(int vouchers) {
    using velk::clock::At;
    velk::clock::PinClock(At(2024, 12, 31));
    {
      const auto lock = server.dba().LockDatabase();
      velk::store::Database& db = server.dba().current();
      db.Begin();
      db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
      db.Exec(
          "update SystemPara set IsAccEstablished=1,CurrentAccDate='2024-12-31',"
          "CurrentSystemTime='2024-12-31 08:00:00'");
      for (int n = 0; n < vouchers; ++n)
        velk::bench::PostVoucher(db, At(2024, 12, 31), velk::bench::DayOf2024(n * 365 / vouchers), n + 1, Sale(n));
      db.Commit();
    }
    server.Stop();
    std::filesystem::copy(server.dataDir(), kept_, std::filesystem::copy_options::recursive);
    const auto start = std::chrono::steady_clock::now();
    SendYearEnd().join();
    yearEndSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (answered != 1) {
      std::fprintf(stderr, "the year-end was refused: %d\n", answered);
      std::exit(1);
    }
  }
  ~ClosingBooks() { std::filesystem::remove_all(kept_); }

  // The books as built in place again, the server started on them and signed in on December
  // 31, and the financial day that closes 2024 sent on a thread of its own; `answered` then
  // holds the status of an answer that was not cut off, else 0.
  std::thread SendYearEnd() {
    server.Stop();
    std::filesystem::remove_all(server.dataDir());
    std::filesystem::copy(kept_, server.dataDir(), std::filesystem::copy_options::recursive);
    velk::clock::PinClock(velk::clock::At(2024, 12, 31));
    server.Restart();
    answered = server.Login('5') == 1 ? 0 : -1;
    velk::clock::PinClock(velk::clock::At(2025, 1, 1));
    velk::testing::Body body(sizeof(wire::_NEXT_FIN_DAY_BODY));
    body.Int(VELK_FIELD(wire::_NEXT_FIN_DAY_BODY, MemberId), 999);
    return std::thread([this, body = std::vector<char>(body)] {
      if (answered != 0) return;
      const velk::testing::RawAnswer a =
          velk::testing::RawRequest(server.requestPort(), server.Header(wire::REQ_NEXT_FIN_DAY), body, 600000);
      answered = a.ok ? a.status : 0;
    });
  }

  TestServer server;
  double yearEndSeconds = 0;
  int answered = 0;

 private:
  const std::string kept_ = server.dataDir() + ".kept";
};

// Args: the vouchers of the year; how far through the year-end the grace ends, in percent.
void BM_StopDuringYearEnd(benchmark::State& state) {
  using namespace std::chrono;
  ClosingBooks& books = velk::bench::BooksWith<ClosingBooks>(static_cast<int>(state.range(0)));
  const double grace = velk::server::ServerSettings{}.stopGraceMs / 1000.0;
  // The year-end holds the database lock once its session steps are through.
  const double wait = std::max(0.3, books.yearEndSeconds * static_cast<double>(state.range(1)) / 100 - grace);
  double afterGrace = 0;
  int answered = 0;
  for (auto _ : state) {
    std::thread yearEnd = books.SendYearEnd();
    std::this_thread::sleep_for(duration<double>(wait));
    const auto start = steady_clock::now();
    books.server.Stop();
    const double took = duration<double>(steady_clock::now() - start).count();
    yearEnd.join();
    state.SetIterationTime(took);
    afterGrace += took - grace;
    if (books.answered != 0) ++answered;
  }
  state.counters["year_end_s"] = books.yearEndSeconds;
  state.counters["grace_s"] = grace;
  state.counters["after_grace_s"] = afterGrace / static_cast<double>(state.iterations());
  state.counters["year_ends_answered"] = answered;
}

}  // namespace

BENCHMARK(BM_StopDuringYearEnd)
    ->ArgsProduct({{130000}, {10, 50}})
    ->ArgNames({"vouchers", "cut_at_pct"})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
