// A working office against the built `kestrune --headless` (a process of its own, serving the
// mixed load's books, bench_mixed_books.h), each request on a new connection as the client
// programs make them, each client reading its answers into the memory of its last one (the
// bench's process has the server's allocator settings, under which a fresh block of
// megabytes an answer cost the client more than the server took to send it):
// - the open loop: 16 and 64 people at a human pace, each sending one request of the mix a
//   second on average, when it falls due (the gaps drawn at random, so that the office's
//   arrivals are Poisson), whether the last one was answered or not. A request's latency runs
//   from when it fell due, so an answer that kept its sender waiting counts in the next one
//   too. The same people, with the same gaps and requests, ask the do-nothing peer of the
//   protocol (bench_do_nothing_peer.h) in the same run: the floor. Peer and server take turns,
//   a phase each per round, so that a machine busy with other work weighs on both alike.
//   Printed: p50_ms, p99_ms, floor_p50_ms, floor_p99_ms, p99_over_floor, and goal_p99_ms
//   beside p99_over_goal (at most 1 meets it): 30 ms at 16 people, 50 ms at 64. Standard error
//   gets the server's latencies by request of the mix, to tell which ones make its p99.
// - the closed loop: 64 clients, each sending its next request as soon as the last is
//   answered: rps, p50_ms, p99_ms (goal 250 ms), the server's peak_rss_mb (sampled every
//   100 ms, and its high-water mark, whichever is higher) and idle_rss_mb (after idle_seconds
//   with no request, by default 25: the server gives its memory back after 20 s of quiet);
//   standard error gets the latencies by request of the mix here too.
//
//   build/bench/bench_open_loop                                  # 5 s a phase, 2 rounds
//   build/bench/bench_open_loop --seconds=20 --rounds=3          # longer, steadier figures
//   build/bench/bench_open_loop --benchmark_filter=OpenLoop/people:64   # one of them
//   build/bench/bench_open_loop --kestrune=/tmp/kestrune.old     # another build of the server
// Before any of them, 64 clients run the closed loop for two seconds: the server's first
// seconds after a start are not what this measures. The server's pid is printed to standard
// error, for a profiler (`perf record -g -p <pid>`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_do_nothing_peer.h"
#include "bench/bench_floors.h"
#include "bench/bench_office.h"
#include "bench/bench_options.h"

namespace {

using velk::bench::Tally;

constexpr int kMostPeople = 64;
constexpr double kClosedLoopGoalP99Ms = 250;
int g_seconds = 5, g_rounds = 2, g_idleSeconds = velk::bench::kIdleSeconds;
std::string g_kestrune = velk::testing::KestruneBinary();

// The office in a kestrune process, warmed up, and the peer.
class Office {
 public:
  Office() : served(velk::bench::ServedOffice(g_kestrune, velk::bench::SchemaFor(g_kestrune))), peer(kMostPeople) {
    velk::bench::WarmUp(Server());
  }

  velk::bench::Ask Server() const { return served.Server(); }
  velk::bench::Ask Peer() const { return served.At(peer.port()); }
  pid_t pid() const { return served.pid(); }

  velk::bench::SignedInServer served;
  velk::bench::DoNothingPeer peer;
};

Office& TheOffice() {
  static Office office;
  return office;
}

void BM_OpenLoop(benchmark::State& state) {
  Office& office = TheOffice();
  const int people = static_cast<int>(state.range(0));
  const double goalP99Ms = people <= 16 ? 30 : 50;
  for (auto _ : state) {
    Tally server, floor;
    for (int round = 0; round < g_rounds; ++round) {
      const unsigned seed = static_cast<unsigned>(people * 100 + round);
      velk::bench::OpenLoopPhase(office.Peer(), people, seed, std::chrono::seconds(g_seconds), floor);
      velk::bench::OpenLoopPhase(office.Server(), people, seed, std::chrono::seconds(g_seconds), server);
    }
    state.SetIterationTime(2.0 * g_seconds * g_rounds);
    if (server.failures > 0 || floor.failures > 0)
      state.SkipWithError((std::to_string(server.failures + floor.failures) + " requests failed").c_str());
    server.PrintByRequest(("the server, " + std::to_string(people) + " people").c_str());
    const double p99 = server.latencies.Quantile(0.99), floorP99 = floor.latencies.Quantile(0.99);
    state.counters["requests"] = static_cast<double>(server.latencies.size());
    state.counters["p50_ms"] = server.latencies.Median();
    state.counters["p99_ms"] = p99;
    state.counters["floor_p50_ms"] = floor.latencies.Median();
    state.counters["floor_p99_ms"] = floorP99;
    state.counters["p99_over_floor"] = floorP99 > 0 ? p99 / floorP99 : 0;
    state.counters["goal_p99_ms"] = goalP99Ms;
    state.counters["p99_over_goal"] = p99 / goalP99Ms;
  }
}
BENCHMARK(BM_OpenLoop)
    ->ArgName("people")
    ->Arg(16)
    ->Arg(kMostPeople)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_ClosedLoop(benchmark::State& state) {
  Office& office = TheOffice();
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Tally tally;
    velk::bench::PeakSampler sampler(office.pid());
    velk::bench::ClosedLoop(office.Server(), clients, std::chrono::seconds(g_seconds), tally);
    const double peak = std::max(sampler.Stop(), velk::bench::ResidentMb(office.pid(), "VmHWM:"));
    std::this_thread::sleep_for(std::chrono::seconds(g_idleSeconds));
    state.SetIterationTime(g_seconds);
    if (tally.failures > 0) state.SkipWithError((std::to_string(tally.failures) + " requests failed").c_str());
    tally.PrintByRequest(("the server, closed loop of " + std::to_string(clients) + " clients").c_str());
    state.counters["rps"] = static_cast<double>(tally.latencies.size()) / g_seconds;
    state.counters["p50_ms"] = tally.latencies.Median();
    state.counters["p99_ms"] = tally.latencies.Quantile(0.99);
    state.counters["goal_p99_ms"] = kClosedLoopGoalP99Ms;
    state.counters["p99_over_goal"] = tally.latencies.Quantile(0.99) / kClosedLoopGoalP99Ms;
    state.counters["peak_rss_mb"] = peak;
    state.counters["idle_rss_mb"] = velk::bench::ResidentMb(office.pid(), "VmRSS:");
  }
}
BENCHMARK(BM_ClosedLoop)->ArgName("clients")->Arg(64)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Takes --seconds=N (a phase), --rounds=N, --idle_seconds=N and --kestrune=PATH off the
// command line; the rest is Google Benchmark's.
void TakeRunLengths(int& argc, char** argv) {
  velk::bench::TakeOptions(
      argc, argv,
      {velk::bench::NumberOption("--seconds=", g_seconds, 1), velk::bench::NumberOption("--rounds=", g_rounds, 1),
       velk::bench::NumberOption("--idle_seconds=", g_idleSeconds, 0), velk::bench::KestruneOption(g_kestrune)});
}

}  // namespace

int main(int argc, char** argv) {
  TakeRunLengths(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
