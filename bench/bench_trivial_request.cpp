// A trivial request against the real server beside a do-nothing peer of our own protocol,
// both over loopback in the same run, from one client and from eight at once; the ratios
// are printed at the end.
//
// The request is the goods list (30143) of a signed-in user on a new database: the whole
// road of a request (connection exchange, session steps, one query) with nothing to find.
// The peer does the exchange as the server does (challenge byte, scrambled header, check
// byte, body, 40-byte answer header) and answers at once, without a database, on as many
// threads as there are clients: it is what any server of the protocol costs.
//
// Goals (medians): one client, the server's time per request at most 2x the peer's; eight
// clients, the server's throughput at least 0.5x the peer's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/net/socket.h"
#include "server/core/request_server.h"
#include "server/testing/test_server.h"
#include "wire/answer_header.h"
#include "wire/request_header.h"
#include "wire/requests.h"
#include "wire/tree_records.h"

namespace {

using velk::net::IoStatus;
using velk::net::Socket;

constexpr int kClients = 8;
constexpr int kWaitMs = 5000;

// The exchange with nothing behind it, on its own threads, each taking the next
// connection the listener has.
class DoNothingPeer {
 public:
  DoNothingPeer() {
    if (!m_listener.Listen(0, "127.0.0.1", 128)) std::abort();
    for (int i = 0; i < kClients; ++i) m_threads.emplace_back([this] { ServeUntilStopped(); });
  }
  ~DoNothingPeer() {
    m_stop = true;
    for (std::thread& t : m_threads) t.join();
  }
  std::uint16_t port() const { return m_listener.port(); }

 private:
  void ServeUntilStopped() {
    std::mt19937 generator{std::random_device{}()};
    while (!m_stop) {
      Socket sock;
      if (m_listener.Accept(50, sock) == IoStatus::Ok)
        Exchange(sock, static_cast<std::uint8_t>(generator() & 0xFF));
    }
  }
  static void Exchange(Socket& sock, std::uint8_t challenge) {
    unsigned char header[velk::wire::kRequestHeaderSize];
    if (sock.SendAll(&challenge, 1, kWaitMs) != IoStatus::Ok ||
        sock.RecvAll(header, sizeof header, kWaitMs) != IoStatus::Ok)
      return;
    velk::wire::UnscrambleRequestHeader(header);
    velk::wire::_REQUEST_HEADER h;
    std::memcpy(&h, header, sizeof h);
    if (!velk::wire::CheckRequestHeader(h, challenge)) return;
    const long long length = velk::wire::BodyLengthOf(h, velk::server::kMaxBodyLength);
    if (length < 0) return;
    std::vector<char> body(static_cast<std::size_t>(length));
    if (!body.empty() && sock.RecvAll(body.data(), body.size(), kWaitMs) != IoStatus::Ok) return;
    velk::wire::_ANSWER_HEADER answer;
    velk::wire::MakeAnswerHeader(answer, 0, velk::clock::Now(), 0);
    sock.SendAll(&answer, sizeof answer, kWaitMs);
  }

  velk::net::Listener m_listener;
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_threads;
};

velk::testing::TestServer& Server() {
  static auto server = std::make_unique<velk::testing::TestServer>();
  return *server;
}

DoNothingPeer& Peer() {
  static auto peer = std::make_unique<DoNothingPeer>();
  return *peer;
}

// The goods list in name order, as the goods page asks for it.
void Requests(benchmark::State& state, std::uint16_t port) {
  const velk::wire::RequestHeaderFields header = Server().Header(velk::wire::REQ_INVT_LIST);
  const std::vector<char> body(sizeof(velk::wire::_ID_BODY), '\0');
  for (auto _ : state) {
    const velk::testing::RawAnswer answer = velk::testing::RawRequest(port, header, body);
    if (!answer.ok || answer.status < 0) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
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
      const auto items = run.counters.find("items_per_second");
      m_medians[run.run_name.function_name + "/" + std::to_string(run.threads)] = {
          run.GetAdjustedRealTime(), items == run.counters.end() ? 0.0 : items->second.value};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const Median* peer1 = Find("BM_Peer/1");
    const Median* server1 = Find("BM_Server/1");
    const Median* peerN = Find("BM_Peer/" + std::to_string(kClients));
    const Median* serverN = Find("BM_Server/" + std::to_string(kClients));
    if (peer1 && server1)
      std::printf("1 client: server %.1f us, peer %.1f us per request: %.2fx (goal <= 2x)\n",
                  server1->time, peer1->time, server1->time / peer1->time);
    if (peerN && serverN && peerN->perSecond > 0)
      std::printf("%d clients: server %.0f, peer %.0f requests/s: %.2fx (goal >= 0.5x)\n",
                  kClients, serverN->perSecond, peerN->perSecond,
                  serverN->perSecond / peerN->perSecond);
  }

 private:
  struct Median {
    double time;       // per request, in the benchmark's unit
    double perSecond;  // requests, all clients together
  };
  const Median* Find(const std::string& name) const {
    const auto found = m_medians.find(name);
    return found == m_medians.end() ? nullptr : &found->second;
  }
  std::map<std::string, Median> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
