// Requests that arrive at Poisson times, each sent on a thread of its own as the client of a
// person who does not wait for the others would send it: many people at a human pace, as a
// start meets them (bench_restart, bench_side_by_side). Header only: each bench is one program.
#pragma once

#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"

namespace velk::bench {

// Sends `request` at Poisson times, `perSecond` on average, for the span (the same times for
// the same seed); the latency of each from when it fell due. `request` returns what was
// wrong with its answer, empty when nothing was; the first such text goes into `failed`.
template <class Request>
Samples PoissonArrivals(double perSecond, std::chrono::milliseconds span, unsigned seed, Request request,
                        std::string& failed) {
  using Clock = std::chrono::steady_clock;
  std::mt19937 random(seed);
  std::exponential_distribution<double> gap(perSecond);
  Samples times;
  std::mutex mutex;
  std::vector<std::thread> people;
  const auto start = Clock::now();
  for (auto at = start; at < start + span;
       at += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gap(random)))) {
    std::this_thread::sleep_until(at);
    people.emplace_back([&, at] {
      const std::string wrong = request();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - at).count();
      std::lock_guard<std::mutex> lock(mutex);
      if (!wrong.empty() && failed.empty()) failed = wrong;
      times.Add(ms);
    });
  }
  for (std::thread& t : people) t.join();
  return times;
}

}  // namespace velk::bench
