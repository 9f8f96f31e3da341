// A connect flood from one address against the built `kestrune --headless`, beside two
// signed-in clients: one on another address (127.0.0.1), one on the flood's own (127.0.0.2,
// an office behind the flooder's NAT address). The flood opens bare connections from
// 127.0.0.2 at the offered rate (kFloodThreads threads at an even pace), says nothing on them
// and resets each kHoldMs later; each client asks the year list (90241) one request after
// another for the run, each allowed kPatienceMs.
//
// Printed per offered rate: offered_per_s (connections the flood began), drained_per_s (the
// connections the kernel completed, less what the listen queue still held at the end: what
// the server took off it), overflows_per_s (the kernel's listen-queue overflows, counted for
// the whole machine: each one a connection attempt dropped, repeated a second later),
// server_cores (the kestrune process's processor time over the run), and for each client
// its requests, the median and the slowest in ms and those not answered within kPatienceMs
// (`other_` on 127.0.0.1, `nat_` on 127.0.0.2). Goal: drained equals offered (no overflow)
// and no client request waits a second.
//
//   build/bench/bench_connect_flood                          # 27,000, 36,500 and 41,000 a second, 10 s each
//   build/bench/bench_connect_flood --seconds=5 --rates=20000,60000
//   build/bench/bench_connect_flood --kestrune=/tmp/kestrune.old   # another build, to compare
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_options.h"
#include "platform/net/socket.h"
#include "server/testing/from_address.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/server_session.h"
#include "wire/requests.h"

namespace {

using Clock = std::chrono::steady_clock;
using velk::testing::RawAnswer;

constexpr int kFloodThreads = 4;
constexpr auto kHold = std::chrono::milliseconds(200);
constexpr int kPatienceMs = 20 * 1000;
constexpr const char* kFloodAddress = "127.0.0.2";

int g_seconds = 10;
std::vector<int> g_rates = {27000, 36500, 41000};
std::string g_kestrune = velk::testing::KestruneBinary();

// A server of its own with its administrator signed in.
class FloodedServer {
 public:
  FloodedServer() : process_(g_kestrune) {
    if (!process_.AddAdministrator("admin", "pw") || !process_.Start()) {
      std::fprintf(stderr, "kestrune did not start: %s\n%s\n", process_.lastError().c_str(), process_.Output().c_str());
      std::exit(1);
    }
    session_ = std::make_unique<velk::testing::ServerSession>(process_.Session("admin", "pw", '4'));
    if (session_->Login() != 1) {
      std::fprintf(stderr, "no sign-in: %s\n", session_->lastMessage().c_str());
      std::exit(1);
    }
  }
  std::uint16_t port() const { return process_.requestPort(); }
  pid_t pid() const { return process_.pid(); }
  // The year list as the signed-in client asks it, from the address.
  RawAnswer AskFrom(const std::string& from) const {
    return velk::testing::RawRequestFrom(from, port(), session_->Header(velk::wire::REQ_YEAR_LIST), {}, kPatienceMs);
  }

 private:
  velk::testing::KestruneProcess process_;
  std::unique_ptr<velk::testing::ServerSession> session_;
};

// The connections of the flood that the kernel completed, and those begun.
struct FloodCounts {
  std::atomic<long long> begun{0}, completed{0};
};

// A connection to the port begun from the address, reset when closed (unless the flood
// closes its connections as a program does); invalid when none could be made.
bool g_finishedByReset = true;
velk::net::Socket BareConnection(std::uint16_t port) {
  velk::net::Socket s = velk::testing::StartConnectFrom(kFloodAddress, port);
  const linger reset{1, 0};
  if (s.valid() && g_finishedByReset) ::setsockopt(s.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  return s;
}

// A connection the kernel completed has left SYN-SENT; one whose first packet the listener
// dropped (its queue full) has not, for a second until the repeat.
bool Completed(const velk::net::Socket& s) {
  tcp_info info{};
  socklen_t size = sizeof info;
  return ::getsockopt(s.fd(), IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_state != TCP_SYN_SENT;
}

void Flood(std::uint16_t port, double perSecond, Clock::time_point start, Clock::time_point end, FloodCounts& counts) {
  std::deque<std::pair<Clock::time_point, velk::net::Socket>> open;
  long long begun = 0, completed = 0;
  const auto closeHeld = [&](Clock::time_point now) {
    while (!open.empty() && now - open.front().first >= kHold) {
      completed += Completed(open.front().second) ? 1 : 0;
      open.pop_front();
    }
  };
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    closeHeld(now);
    const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(static_cast<double>(begun) / perSecond));
    if (due > now) {
      std::this_thread::sleep_until(due);
      continue;
    }
    velk::net::Socket s = BareConnection(port);
    if (s.valid()) open.emplace_back(now, std::move(s));
    ++begun;
  }
  closeHeld(Clock::time_point::max());
  counts.begun += begun;
  counts.completed += completed;
}

// The listen queue of the port: what it holds now (0 when it cannot be read).
long ListenQueue(std::uint16_t port) {
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  std::getline(tcp, line);
  while (std::getline(tcp, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    fields >> slot >> local >> remote >> state >> queues;
    const auto colon = local.find(':');
    if (state != "0A" || colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port)
      continue;
    return std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
  }
  return 0;
}

// The kernel's count of listen-queue overflows, for the whole machine.
long long ListenOverflows() {
  std::ifstream netstat("/proc/net/netstat");
  std::string names, values;
  while (std::getline(netstat, names) && std::getline(netstat, values)) {
    if (names.rfind("TcpExt:", 0) != 0) continue;
    std::istringstream n(names), v(values);
    std::string name, value;
    while (n >> name && v >> value)
      if (name == "ListenOverflows") return std::stoll(value);
  }
  return 0;
}

// Processor seconds the process has used.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream after(all.substr(all.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 0; i < 11 && after >> field; ++i) {
  }
  after >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// One client asking one request after another until the end.
struct ClientRun {
  velk::bench::Samples latencies;
  int unanswered = 0;
  void Ask(const FloodedServer& server, const std::string& from, Clock::time_point end) {
    while (Clock::now() < end) {
      RawAnswer a;
      latencies.Time([&] { a = server.AskFrom(from); });
      if (!a.ok) ++unanswered;
    }
  }
  void Report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "requests"] = static_cast<double>(latencies.size());
    state.counters[prefix + "p50_ms"] = latencies.Median();
    state.counters[prefix + "max_ms"] = latencies.Quantile(1.0);
    state.counters[prefix + "unanswered"] = unanswered;
  }
};

void BM_ConnectFlood(benchmark::State& state) {
  static FloodedServer server;
  const double offered = static_cast<double>(state.range(0));
  for (auto _ : state) {
    FloodCounts counts;
    ClientRun other, nat;
    const long queueBefore = ListenQueue(server.port());
    const long long overflowsBefore = ListenOverflows();
    const double cpuBefore = CpuSeconds(server.pid());
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(g_seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < kFloodThreads; ++t)
      threads.emplace_back([&] { Flood(server.port(), offered / kFloodThreads, start, end, counts); });
    threads.emplace_back([&] { other.Ask(server, "127.0.0.1", end); });
    threads.emplace_back([&] { nat.Ask(server, kFloodAddress, end); });
    std::this_thread::sleep_until(end);
    const long queueAtEnd = ListenQueue(server.port());
    const double cpu = CpuSeconds(server.pid()) - cpuBefore;
    const long long overflows = ListenOverflows() - overflowsBefore;
    for (std::thread& t : threads) t.join();
    const double seconds = g_seconds;
    state.SetIterationTime(seconds);
    state.counters["offered_per_s"] = static_cast<double>(counts.begun) / seconds;
    state.counters["drained_per_s"] = static_cast<double>(counts.completed - (queueAtEnd - queueBefore)) / seconds;
    state.counters["overflows_per_s"] = static_cast<double>(overflows) / seconds;
    state.counters["server_cores"] = cpu / seconds;
    other.Report(state, "other_");
    nat.Report(state, "nat_");
    // The connections the flood left behind go before the next rate.
    std::this_thread::sleep_for(std::chrono::seconds(3));
  }
}

// Takes --seconds=N, --rates=A,B,..., --flood_closes and --kestrune=PATH off the command
// line; the rest is Google Benchmark's.
void TakeOptions(int& argc, char** argv) {
  const auto takeRates = [](const std::string& text) {
    g_rates.clear();
    std::istringstream list(text);
    for (std::string rate; std::getline(list, rate, ',');) g_rates.push_back(std::max(1, std::atoi(rate.c_str())));
  };
  velk::bench::TakeOptions(argc, argv,
                           {velk::bench::NumberOption("--seconds=", g_seconds, 1),
                            {"--rates=", takeRates},
                            {"--flood_closes", [](const std::string&) { g_finishedByReset = false; }},
                            velk::bench::KestruneOption(g_kestrune)});
}

}  // namespace

int main(int argc, char** argv) {
  TakeOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  auto* flood = benchmark::RegisterBenchmark("BM_ConnectFlood", BM_ConnectFlood);
  flood->ArgName("offered")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
  for (int rate : g_rates) flood->Arg(rate);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
