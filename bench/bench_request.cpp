// One whole request over loopback against the real core: connect, challenge byte,
// scrambled header, dispatcher road (session steps, transaction), answer header, close.
// The request's handler touches no table, so this is the cost of the road itself.
// Goal: median below 0.3 ms per request.
#include <benchmark/benchmark.h>

#include <memory>

#include "server/testing/test_server.h"

namespace {

constexpr int kBenchRequest = 70099;  // served only here: answers 0 with an empty body

int NothingToDo(velk::server::RequestContext&) { return 0; }

velk::testing::TestServer& Server() {
  static auto server = std::make_unique<velk::testing::TestServer>(
      velk::server::ServerSettings{}, [](velk::server::HandlerTable& t) { t.Add(kBenchRequest, NothingToDo); });
  return *server;
}

void BM_WholeRequestOverLoopback(benchmark::State& state) {
  velk::testing::TestServer& server = Server();
  const velk::wire::RequestHeaderFields header = server.Header(kBenchRequest);
  for (auto _ : state) {
    const velk::testing::RawAnswer answer = velk::testing::RawRequest(server.requestPort(), header);
    if (!answer.ok || answer.status != 0) {
      state.SkipWithError("request failed");
      break;
    }
  }
}
BENCHMARK(BM_WholeRequestOverLoopback)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
