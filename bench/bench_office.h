// A working office against the built `kestrune --headless`: the mixed load's books
// (bench_mixed_books.h) served by a kestrune process with the administrator signed in, and
// the two ways its people ask (bench_open_loop, bench_side_by_side), each request on a new
// connection as the client programs make them, each client reading its answers into the
// memory of its last one (the bench's process has the server's allocator settings, under
// which a fresh block of megabytes an answer cost the client more than the server took to
// send it):
// - the closed loop: each client sends its next request as soon as the last is answered;
// - the open loop: people at a human pace, each sending one request of the mix a second on
//   average when it falls due (gaps drawn at random: the office's arrivals are Poisson),
//   whether the last one was answered or not. A latency runs from when the request fell due,
//   so an answer that kept its sender waiting counts in the next one too. Each person reads
//   into memory of its own, kept from phase to phase (PersonsAnswer).
// Header only: each bench is one program.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_mixed_books.h"
#include "bench/bench_served_books.h"
#include "server/core/answer_memory.h"

namespace velk::bench {

// The latencies of one kind of run, also by request of the mix, and the requests that failed.
struct Tally {
  std::mutex mutex;
  Samples latencies;
  std::map<std::string, Samples> byRequest;
  std::atomic<int> failures{0};

  void Count(const testing::RawAnswer& a, int n) {
    if (a.ok && a.status >= 0) return;
    if (failures++ < 5)
      std::fprintf(stderr, "request %d of the mix: %s, status %d %s\n", n % mixed_books::kMixLength,
                   a.ok ? "answered" : "not answered", a.status, a.Message().c_str());
  }
  void Merge(const Samples& mine) {
    std::lock_guard<std::mutex> lock(mutex);
    latencies.Merge(mine);
  }
  void Merge(const std::map<std::string, Samples>& mine) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [what, samples] : mine) byRequest[what].Merge(samples);
  }
  // Which requests make the upper percentiles: each one's count, p50, p99 and slowest.
  void PrintByRequest(const char* run) const {
    std::fprintf(stderr, "%s, by request (count p50_ms p99_ms max_ms):\n", run);
    for (const auto& [what, samples] : byRequest)
      std::fprintf(stderr, "  %-30s %5zu %8.1f %8.1f %8.1f\n", what.c_str(), samples.size(), samples.Median(),
                   samples.Quantile(0.99), samples.Quantile(1.0));
  }
};

// How long a server is left without a request before its idle resident size is read: past
// the quiet after which it gives its memory back.
inline constexpr int kIdleSeconds = static_cast<int>(server::kQuietBeforeGivingBack.count()) + 5;

// Each client sends its next request of the mix as soon as the last is answered, for the time.
inline void ClosedLoop(const Ask& ask, int clients, std::chrono::steady_clock::duration time, Tally& tally) {
  const auto end = std::chrono::steady_clock::now() + time;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      Samples mine;
      std::map<std::string, Samples> mineByRequest;
      testing::RawAnswer a;
      for (int n = c; std::chrono::steady_clock::now() < end; ++n) {
        const double ms = mine.Time([&] { MixedRequest(ask, n, a); });
        mineByRequest[MixedRequestName(n)].Add(ms);
        tally.Count(a, n);
      }
      tally.Merge(mine);
      tally.Merge(mineByRequest);
    });
  }
  for (std::thread& t : threads) t.join();
}

// The memory each person of the open loop reads its answers into, made once at
// kPersonsAnswerBytes and kept from one phase to the next, as a client program keeps its
// own: a person asks the relation list (4.2 MB) about once in 16 requests, so in a phase of
// seconds nearly each of its answers was the person's first of that size, and a fresh block
// of megabytes, faulted in page by page, took the bench's process 17-80 ms, counted as the
// server's time.
inline constexpr std::size_t kPersonsAnswerBytes = 6u << 20;

inline testing::RawAnswer& PersonsAnswer(int person) {
  static std::mutex mutex;
  static std::map<int, testing::RawAnswer> answers;  // an element stays where it is made
  std::lock_guard<std::mutex> lock(mutex);
  const auto [it, made] = answers.try_emplace(person);
  if (made) {
    it->second.body.resize(kPersonsAnswerBytes);
    it->second.body.clear();
  }
  return it->second;
}

// One phase of the open loop: each person's requests fall due at gaps drawn from `seed`,
// one a second on average, for the phase's length.
inline void OpenLoopPhase(const Ask& ask, int people, unsigned seed, std::chrono::seconds length, Tally& tally) {
  using Clock = std::chrono::steady_clock;
  for (int p = 0; p < people; ++p) PersonsAnswer(p);  // made before the phase's clock starts
  const auto start = Clock::now();
  const auto end = start + length;
  std::vector<std::thread> threads;
  for (int p = 0; p < people; ++p) {
    threads.emplace_back([&, p] {
      std::mt19937_64 draw(seed * 1000003u + static_cast<unsigned>(p));
      std::exponential_distribution<double> gapSeconds(1.0);
      const auto gap = [&] {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gapSeconds(draw)));
      };
      Samples mine;
      std::map<std::string, Samples> mineByRequest;
      testing::RawAnswer& a = PersonsAnswer(p);
      int n = p;
      for (auto due = start + gap(); due < end; due += gap(), ++n) {
        std::this_thread::sleep_until(due);
        MixedRequest(ask, n, a);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
        mine.Add(ms);
        mineByRequest[MixedRequestName(n)].Add(ms);
        tally.Count(a, n);
      }
      tally.Merge(mine);
      tally.Merge(mineByRequest);
    });
  }
  for (std::thread& t : threads) t.join();
}

// Asks at the port (the server's, or a peer's that speaks the protocol) with the session's
// header.
inline Ask SessionAsk(const testing::ServerSession& session, std::uint16_t port) {
  return [&session, port](int requestNo, const std::vector<char>& body, char kind, testing::RawAnswer& into) {
    wire::RequestHeaderFields h = testing::ClientHeader(requestNo, session.userName(), session.password(), kind);
    h.timestamp = session.timestamp();
    h.bodyLength = static_cast<long long>(body.size());
    testing::RawRequestInto(port, h, body, 60 * 1000, into);
  };
}

// The server's first seconds after a start are not what the office's benches measure: 64
// clients run the closed loop for two seconds.
inline void WarmUp(const Ask& ask) {
  Tally warmUp;
  ClosedLoop(ask, 64, std::chrono::seconds(2), warmUp);
}

// Books served by a kestrune process, asked with the session of its administrator.
class SignedInServer {
 public:
  explicit SignedInServer(std::unique_ptr<ServedBooks> served)
      : served_(std::move(served)), session_(served_->SignedIn()) {
    std::fprintf(stderr, "kestrune pid %d\n", static_cast<int>(pid()));
  }

  Ask Server() const { return SessionAsk(session_, served_->process.requestPort()); }
  // The same session's header sent elsewhere (to the do-nothing peer).
  Ask At(std::uint16_t port) const { return SessionAsk(session_, port); }
  testing::KestruneProcess& process() const { return served_->process; }
  pid_t pid() const { return served_->process.pid(); }

 private:
  std::unique_ptr<ServedBooks> served_;
  testing::ServerSession session_;
};

// The mixed books in a kestrune process of the binary, in the schema given; the test server
// that made them is gone.
inline std::unique_ptr<ServedBooks> ServedOffice(const std::string& binary = testing::KestruneBinary(),
                                                 Schema schema = Schema::kTheBooks) {
  MixedBooks books;
  return std::make_unique<ServedBooks>(books.year.server, binary, schema);
}

}  // namespace velk::bench
