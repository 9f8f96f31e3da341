// Many clients at once against the real core over loopback, each sending its next request as
// soon as the last is answered, a new connection each, as the client programs do, on a year
// of 10,000 vouchers with 5,000 business relations (bench_mixed_books.h), every client running
// the same mix of 16 requests in turn. Run with 1, 4, 16 and 64 clients for a few seconds
// each: the latencies of every request (p50_ms, p99_ms) and the requests answered a second
// (rps). Goal for the closed loop: p99 within 250 ms with 64 clients (goal_p99_ms beside
// p99_ms, and their ratio: at most 1 meets it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_mixed_books.h"

namespace {

using velk::testing::RawAnswer;

constexpr auto kRunTime = std::chrono::seconds(4);
constexpr double kGoalP99Ms = 250;

void BM_MixedClients(benchmark::State& state) {
  static velk::bench::MixedBooks books;
  velk::testing::TestServer& server = books.year.server;
  const velk::bench::Ask ask = [&server](int requestNo, const std::vector<char>& body, char kind, RawAnswer& into) {
    velk::wire::RequestHeaderFields h = server.Header(requestNo, kind);
    h.bodyLength = static_cast<long long>(body.size());
    velk::testing::RawRequestInto(server.requestPort(), h, body, 10000, into);
  };
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::mutex mutex;
    velk::bench::Samples latencies;
    std::atomic<int> failures{0};
    const auto end = std::chrono::steady_clock::now() + kRunTime;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        velk::bench::Samples mine;
        RawAnswer a;
        for (int n = c; std::chrono::steady_clock::now() < end; ++n) {
          mine.Time([&] { velk::bench::MixedRequest(ask, n, a); });
          if (!a.ok || a.status < 0) ++failures;
        }
        std::lock_guard<std::mutex> lock(mutex);
        latencies.Merge(mine);
      });
    }
    for (std::thread& t : threads) t.join();
    state.SetIterationTime(std::chrono::duration<double>(kRunTime).count());
    if (failures > 0) state.SkipWithError((std::to_string(failures) + " requests failed").c_str());
    state.counters["p50_ms"] = latencies.Median();
    state.counters["p99_ms"] = latencies.Quantile(0.99);
    state.counters["goal_p99_ms"] = kGoalP99Ms;
    state.counters["p99_over_goal"] = latencies.Quantile(0.99) / kGoalP99Ms;
    state.counters["rps"] = static_cast<double>(latencies.size()) / std::chrono::duration<double>(kRunTime).count();
  }
}
BENCHMARK(BM_MixedClients)
    ->ArgName("clients")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
