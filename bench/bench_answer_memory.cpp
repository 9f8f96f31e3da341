// The memory the server process keeps while it answers large books and after: a year of
// 20,000 vouchers (bench_year_books.h, about 17 MB) served by the built `kestrune --headless`
// as a process of its own, and 32 clients, then 64 (a row each, on the same process), that
// read big books one after the other, a new connection each, for 120 s: the whole-ledger
// detail books of receivables, revenue, expenses and cash (20,000 lines, 4 MB an answer), a
// customer's detail book and the balance sheet. Then the clients stop and the server stays
// idle for 30 s.
//
// Printed: peak_rss_mb (the highest resident size seen in the row, sampled every 100 ms, and
// the kernel's high-water mark, reset at the row's start, whichever is higher), idle_rss_mb
// (the resident size at the end of the idle time), books_per_s and the books' p50/p99 in ms.
// Goal, for 32 and for 64 readers: peak at most 400 MB and at most 200 MB idle. The
// throughput under the mixed load at 64 clients is bench_mixed_load's.
//
//   build/bench/bench_answer_memory                              # 120 s of reading, 30 s idle
//   build/bench/bench_answer_memory --read_seconds=20 --idle_seconds=25  # a quick look (the
//                                     server gives its memory back after 20 s of quiet)
//   build/bench/bench_answer_memory --kestrune=/tmp/kestrune.old     # another build, to compare
//   build/bench/bench_answer_memory --vouchers=40000  # a year of 40,000: cash and whole-ledger
//                                     books of 5.9 MiB
//   build/bench/bench_answer_memory --benchmark_filter=readers:64  # one row
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_options.h"
#include "bench/bench_served_books.h"
#include "bench/bench_year_books.h"
#include "server/testing/server_session.h"
#include "wire/requests.h"

namespace {

namespace wire = velk::wire;
using velk::testing::RawAnswer;
using velk::testing::ServerSession;

int g_vouchers = 20000, g_readSeconds = 120, g_idleSeconds = 30;
std::string g_kestrune = velk::testing::KestruneBinary();

// The year, built in the bench's own test server and served by a kestrune process.
class ServedYear {
 public:
  ServedYear() : served(year.server, g_kestrune, velk::bench::SchemaFor(g_kestrune)) {}
  velk::bench::YearBooks year{g_vouchers};
  velk::bench::ServedBooks served;
};

// A book takes seconds on a busy machine with 32 readers: an answer is waited for longer than
// a client program would, so that a slow answer counts in the latencies, not as a failure.
RawAnswer Request(const ServerSession& s, int requestNo, const std::vector<char>& body) {
  return velk::testing::RawRequest(s.requestPort(), s.Header(requestNo, body.size()), body, 120 * 1000);
}

RawAnswer WholeLedgerBook(const ServerSession& s, int ledger) {
  return Request(s, wire::REQ_LEDGER_DETAIL_BOOK, velk::bench::LedgerBookBody(0, 0, ledger, 0));
}

// The books each client reads in turn.
RawAnswer ReadBook(const ServerSession& s, int n) {
  switch (n % 6) {
    case 0: return WholeLedgerBook(s, wire::LEDGER_RECEIVABLE);
    case 1: return WholeLedgerBook(s, wire::LEDGER_REVENUE);
    case 2: return WholeLedgerBook(s, wire::LEDGER_EXPENSE);
    case 3: return WholeLedgerBook(s, wire::LEDGER_CASH);
    case 4: return Request(s, wire::REQ_LEDGER_DETAIL_BOOK, velk::bench::WatchedCustomerDetailBody());
    default: return Request(s, wire::REQ_BALANCE_SHEET, velk::bench::BalanceSheetBody("2024-06-30"));
  }
}

// The kernel's high-water mark of the process's resident size starts again from its size now.
void ResetPeak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

// Arg: the clients reading at once.
void BM_BooksMemory(benchmark::State& state) {
  static ServedYear year;
  const pid_t pid = year.served.process.pid();
  const ServerSession session = year.served.SignedIn();
  const int clientCount = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ResetPeak(pid);
    std::mutex mutex;
    velk::bench::Samples latencies;
    std::atomic<int> failures{0};
    const auto run = std::chrono::seconds(g_readSeconds);
    const auto end = std::chrono::steady_clock::now() + run;
    velk::bench::PeakSampler sampler(pid);
    std::vector<std::thread> clients;
    for (int c = 0; c < clientCount; ++c) {
      clients.emplace_back([&, c] {
        velk::bench::Samples mine;
        for (int n = c; std::chrono::steady_clock::now() < end; ++n) {
          RawAnswer a;
          mine.Time([&] { a = ReadBook(session, n); });
          if ((!a.ok || a.status < 0) && failures++ < 5)
            std::fprintf(stderr, "book %d: %s %d %s\n", n % 6, a.ok ? "answered" : "not answered", a.status,
                         a.Message().c_str());
        }
        std::lock_guard<std::mutex> lock(mutex);
        latencies.Merge(mine);
      });
    }
    for (std::thread& t : clients) t.join();
    const double peak = std::max(sampler.Stop(), velk::bench::ResidentMb(pid, "VmHWM:"));
    std::this_thread::sleep_for(std::chrono::seconds(g_idleSeconds));
    state.SetIterationTime(std::chrono::duration<double>(run).count());
    if (failures > 0) state.SkipWithError((std::to_string(failures) + " requests failed").c_str());
    state.counters["peak_rss_mb"] = peak;
    state.counters["idle_rss_mb"] = velk::bench::ResidentMb(pid, "VmRSS:");
    state.counters["books_per_s"] = static_cast<double>(latencies.size()) / g_readSeconds;
    state.counters["p50_ms"] = latencies.Median();
    state.counters["p99_ms"] = latencies.Quantile(0.99);
  }
}
BENCHMARK(BM_BooksMemory)
    ->ArgName("readers")
    ->Arg(32)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Takes --read_seconds=N, --idle_seconds=N, --vouchers=N (the year's) and --kestrune=PATH
// (another build of the server, to compare) off the command line; the rest is Google
// Benchmark's.
void TakeRunLengths(int& argc, char** argv) {
  velk::bench::TakeOptions(
      argc, argv,
      {velk::bench::NumberOption("--read_seconds=", g_readSeconds, 1),
       velk::bench::NumberOption("--idle_seconds=", g_idleSeconds, 0),
       velk::bench::NumberOption("--vouchers=", g_vouchers, 1000), velk::bench::KestruneOption(g_kestrune)});
}

}  // namespace

int main(int argc, char** argv) {
  TakeRunLengths(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
