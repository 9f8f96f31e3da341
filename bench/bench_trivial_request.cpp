// A trivial request against the real server beside a do-nothing peer of our own protocol,
// both over loopback in the same run, from one client and from eight at once; the ratios
// are printed at the end.
//
// The request is the goods list (30143) of a signed-in user on a new database: the whole
// road of a request (connection exchange, session steps, one query) with nothing to find.
// The peer (bench_do_nothing_peer.h) does the exchange as the server does and answers at
// once, without a database, on as many threads as there are clients: it is what any server
// of the protocol costs.
//
// Goals (medians): one client, the server's time per request at most 2x the peer's; eight
// clients, the server's throughput at least 0.5x the peer's. The repetitions of the two are
// interleaved, so that a machine busy with other work weighs on both alike. The process's
// CPU time per request (client and server or peer together) is reported beside.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_do_nothing_peer.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/tree_records.h"

namespace {

constexpr int kClients = 8;

velk::testing::TestServer& Server() {
  static auto server = std::make_unique<velk::testing::TestServer>();
  return *server;
}

velk::bench::DoNothingPeer& Peer() {
  static auto peer = std::make_unique<velk::bench::DoNothingPeer>(kClients);
  return *peer;
}

double ProcessCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The goods list in name order, as the goods page asks for it.
void Requests(benchmark::State& state, std::uint16_t port) {
  const velk::wire::RequestHeaderFields header = Server().Header(velk::wire::REQ_INVT_LIST);
  const std::vector<char> body(sizeof(velk::wire::_ID_BODY), '\0');
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    const velk::testing::RawAnswer answer = velk::testing::RawRequest(port, header, body);
    if (!answer.ok || answer.status < 0) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  // The threads start and end their loops together: one of them speaks for the process.
  if (state.thread_index() == 0 && state.iterations() > 0)
    state.counters["cpu_us"] =
        (ProcessCpuSeconds() - cpuBefore) * 1e6 / static_cast<double>(state.iterations() * state.threads());
}

void BM_Peer(benchmark::State& state) { Requests(state, Peer().port()); }
void BM_Server(benchmark::State& state) { Requests(state, Server().requestPort()); }

void Configure(benchmark::internal::Benchmark* b) {
  b->UseRealTime()
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(0.5)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->Threads(1)
      ->Threads(kClients);
}
BENCHMARK(BM_Peer)->Apply(Configure);
BENCHMARK(BM_Server)->Apply(Configure);

// The console's report, and each median kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      m_medians[run.run_name.function_name + "/" + std::to_string(run.threads)] = {
          run.GetAdjustedRealTime(), Counter(run, "items_per_second"), Counter(run, "cpu_us")};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const Median* peer1 = Find("BM_Peer/1");
    const Median* server1 = Find("BM_Server/1");
    const Median* peerN = Find("BM_Peer/" + std::to_string(kClients));
    const Median* serverN = Find("BM_Server/" + std::to_string(kClients));
    if (peer1 && server1)
      std::printf(
          "1 client: server %.1f us, peer %.1f us per request: %.2fx (goal <= 2x); "
          "CPU %.1f us, %.1f us: %.2fx\n",
          server1->time, peer1->time, server1->time / peer1->time, server1->cpu, peer1->cpu, server1->cpu / peer1->cpu);
    if (peerN && serverN && peerN->perSecond > 0)
      std::printf(
          "%d clients: server %.0f, peer %.0f requests/s: %.2fx (goal >= 0.5x); "
          "CPU %.1f us, %.1f us per request: %.2fx\n",
          kClients, serverN->perSecond, peerN->perSecond, serverN->perSecond / peerN->perSecond, serverN->cpu,
          peerN->cpu, serverN->cpu / peerN->cpu);
  }

 private:
  struct Median {
    double time;       // per request, in the benchmark's unit
    double perSecond;  // requests, all clients together
    double cpu;        // the process's, per request, in microseconds
  };
  static double Counter(const Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0.0 : found->second.value;
  }
  const Median* Find(const std::string& name) const {
    const auto found = m_medians.find(name);
    return found == m_medians.end() ? nullptr : &found->second;
  }
  std::map<std::string, Median> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char interleaved[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleaved);  // a flag given after it still wins
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
