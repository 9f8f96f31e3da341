// The balance sheet (50591) and the detail ledger book (50585) over loopback against the real
// core, on years of 1,000, 10,000 and 100,000 vouchers with the same accounts
// (bench_year_books.h). The balance sheet at mid-year reads every key of the chart; the
// detail books show the watched customer's receivables (24 lines) and the watched member's
// expenses on a sub-account used for nothing else (60 lines), the same in every year.
//
// Goal: the time of a request grows with the accounts and the lines it shows, not with the
// vouchers in the year. BM_RareKeyDetailBookFlat asks the rare member key of the 1,000 and
// of the 100,000 voucher year in turn, in the same run: ratio = the larger year's median
// over the smaller's, at most 2. BM_BalanceSheetFlat does the same with the balance sheet,
// goal a ratio of at most 1.5: /0 on a quiet server, /1 with a commit of the writer's just
// before each request, as in an office where others save meanwhile (on the write-ahead log
// a commit used to cost every reader its whole page cache). Beside the times it prints the
// pages the balance sheet's statements fetched in the last request of each year (from the
// connection's cache or its file: fetches_*) and read from the file (read_*): the work of a
// request however busy the machine is.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <string>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_year_books.h"
#include "server/services/statement_figures.h"
#include "wire/requests.h"

namespace {

namespace wire = velk::wire;
using velk::bench::YearBooks;

// The pages of the last balance sheet answered, on the connection that answered it.
std::atomic<long long> lastSheetFetches{0}, lastSheetReads{0};

long long PagesFetched(velk::store::Database& db) {
  long long total = 0;
  for (int op : {SQLITE_DBSTATUS_CACHE_HIT, SQLITE_DBSTATUS_CACHE_MISS}) {
    int current = 0, highest = 0;
    sqlite3_db_status(db.handle(), op, &current, &highest, 0);
    total += current;
  }
  return total;
}

int CountedBalanceSheet(velk::server::RequestContext& ctx) {
  const long long fetched = PagesFetched(ctx.db), read = ctx.db.pagesRead();
  const int status = velk::server::HandleBalanceSheet(ctx);
  lastSheetFetches = PagesFetched(ctx.db) - fetched;
  lastSheetReads = ctx.db.pagesRead() - read;
  return status;
}

struct CountedYearBooks : YearBooks {
  explicit CountedYearBooks(int vouchers)
      : YearBooks(vouchers,
                  [](velk::server::HandlerTable& t) { t.Add(wire::REQ_BALANCE_SHEET, CountedBalanceSheet); }) {}
};

YearBooks& Books(int vouchers) { return velk::bench::BooksWith<CountedYearBooks>(vouchers); }

bool Answered(const velk::testing::RawAnswer& a, int records) { return a.ok && a.status == records; }

// Runs the request over and over; `records` is what one answer must hold.
void RunRequest(benchmark::State& state, int requestNo, const std::vector<char>& body, int records) {
  YearBooks& books = Books(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const velk::testing::RawAnswer a = books.server.Request(requestNo, body);
    if (!Answered(a, records)) {
      state.SkipWithError(("unexpected answer " + std::to_string(a.status)).c_str());
      break;
    }
  }
  state.counters["records"] = records;
}

void BM_BalanceSheet(benchmark::State& state) {
  RunRequest(state, wire::REQ_BALANCE_SHEET, velk::bench::BalanceSheetBody("2024-06-30"),
             velk::bench::kBalanceSheetRecords);
}

void BM_CustomerDetailBook(benchmark::State& state) {
  RunRequest(state, wire::REQ_LEDGER_DETAIL_BOOK, velk::bench::WatchedCustomerDetailBody(),
             velk::bench::year_books::kWatchedCustomerLines + 1);
}

void BM_RareKeyDetailBook(benchmark::State& state) {
  RunRequest(state, wire::REQ_LEDGER_DETAIL_BOOK, velk::bench::RareMemberKeyDetailBody(),
             velk::bench::year_books::kRareLines + 1);
}

// The rare member key in the smallest and the largest year, in turn.
void BM_RareKeyDetailBookFlat(benchmark::State& state) {
  YearBooks& small = Books(1000);
  YearBooks& large = Books(100000);
  const std::vector<char> body = velk::bench::RareMemberKeyDetailBody();
  const int records = velk::bench::year_books::kRareLines + 1;
  velk::bench::Samples smallTimes, largeTimes;
  for (auto _ : state) {
    velk::testing::RawAnswer a, b;
    smallTimes.Time([&] { a = small.server.Request(wire::REQ_LEDGER_DETAIL_BOOK, body); });
    state.SetIterationTime(largeTimes.Time([&] { b = large.server.Request(wire::REQ_LEDGER_DETAIL_BOOK, body); }) /
                           1000.0);
    if (!Answered(a, records) || !Answered(b, records)) {
      state.SkipWithError("unexpected answer");
      break;
    }
  }
  if (smallTimes.empty()) return;
  state.counters["ms_1k"] = smallTimes.Median();
  state.counters["ms_100k"] = largeTimes.Median();
  state.counters["ratio"] = largeTimes.Median() / smallTimes.Median();
}

// A one-row commit of the writer's, as any save makes.
void CommitOneRow(YearBooks& books) {
  const auto lock = books.server.dba().LockDatabase();
  books.server.dba().current().Exec("update SystemPara set CurrentSystemTime=CurrentSystemTime");
}

void BM_BalanceSheetFlat(benchmark::State& state) {
  YearBooks& small = Books(1000);
  YearBooks& large = Books(100000);
  const bool commits = state.range(0) != 0;
  const std::vector<char> body = velk::bench::BalanceSheetBody("2024-06-30");
  velk::bench::Samples smallTimes, largeTimes;
  long long smallFetches = 0, smallReads = 0;
  for (auto _ : state) {
    velk::testing::RawAnswer a, b;
    if (commits) CommitOneRow(small);
    smallTimes.Time([&] { a = small.server.Request(wire::REQ_BALANCE_SHEET, body); });
    smallFetches = lastSheetFetches;
    smallReads = lastSheetReads;
    if (commits) CommitOneRow(large);
    state.SetIterationTime(largeTimes.Time([&] { b = large.server.Request(wire::REQ_BALANCE_SHEET, body); }) / 1000.0);
    if (!Answered(a, velk::bench::kBalanceSheetRecords) || !Answered(b, velk::bench::kBalanceSheetRecords)) {
      state.SkipWithError(("unexpected answer " + std::to_string(a.status) + " " + a.Message() + " / " +
                           std::to_string(b.status) + " " + b.Message())
                              .c_str());
      break;
    }
  }
  if (smallTimes.empty()) return;
  state.counters["ms_1k"] = smallTimes.Median();
  state.counters["ms_100k"] = largeTimes.Median();
  state.counters["ratio"] = largeTimes.Median() / smallTimes.Median();
  state.counters["fetches_1k"] = static_cast<double>(smallFetches);
  state.counters["fetches_100k"] = static_cast<double>(lastSheetFetches);
  state.counters["read_1k"] = static_cast<double>(smallReads);
  state.counters["read_100k"] = static_cast<double>(lastSheetReads);
}

void OnEveryYear(benchmark::internal::Benchmark* b) {
  b->Arg(1000)
      ->Arg(10000)
      ->Arg(100000)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BalanceSheet)->Apply(OnEveryYear);
BENCHMARK(BM_CustomerDetailBook)->Apply(OnEveryYear);
BENCHMARK(BM_RareKeyDetailBook)->Apply(OnEveryYear);
BENCHMARK(BM_RareKeyDetailBookFlat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BalanceSheetFlat)
    ->ArgName("commits")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
