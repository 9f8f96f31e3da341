// RequestLine: the requests read whole that wait for a request worker, in line by their
// peer's address, and the workers each address holds. A worker goes to a request only when
// it can start at once (what it still waits for, a query turn or room for its answer, the
// caller judges: mayStart), so that no worker sleeps on a request's behalf; the workers are
// shared as fair_places.h says (one address half of them at most, the last quarter for
// addresses that hold none). The addresses take turns: the next worker goes to the address
// that holds the fewest, and among those that hold as many to the one served longest ago,
// so that a request of an address that holds nothing is the next served however many the
// others have in line. Under one address the requests keep the order they came in: the
// first that may start goes, and one that gave way (a query whose answer found no room)
// goes back into its place among its own address's, not ahead of the other addresses'.
// When one line held every request in the order they came, 150 books of each of two
// addresses, in line for their query turns on 62 of the 64 workers, kept another address's
// save and year list waiting 4.4 s on a quiet machine and 10-15 s at a load of 17-45.
//
// It also says whether an address is alone on the server (OthersThan), where the query turns
// are not shared (turn_gate.h): another address is there while it has a request in line or
// holds a worker, and for kStillThere after a request of it came in, so that an office that
// asks every few hundred milliseconds counts as there between its requests. Counted only
// while at work, an office saving and asking beside one address's 150 closed-year books every
// 100 ms found that address at every processor each time it came, and its saves took 2.4 to
// 3.7 times their idle time instead of 1.8 to 1.9 (bench_save_beside_closed_books).
//
// Not thread-safe: the request server holds its lock around every call, and around the end
// of each worker's place.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/core/fair_places.h"
#include "server/core/peer_shares.h"

namespace velk::server {

// Job: movable, with `std::uint64_t id` (larger for a later arrival) and `std::string address`.
template <class Job>
class RequestLine {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kStillThere{1};

  explicit RequestLine(std::size_t workers) : m_workers(workers, 4) {}
  RequestLine(const RequestLine&) = delete;
  RequestLine& operator=(const RequestLine&) = delete;

  // Last in its address's line; it came in at `now`.
  void Add(Job job, TimePoint now = std::chrono::steady_clock::now()) {
    NoteArrival(job.address, now);
    m_lines[job.address].jobs.push_back(std::move(job));
    ++m_size;
  }
  // Back into its place by its arrival among its address's requests.
  void PutBack(Job job) {
    std::deque<Job>& jobs = m_lines[job.address].jobs;
    const auto place = std::find_if(jobs.begin(), jobs.end(), [&](const Job& other) { return other.id > job.id; });
    jobs.insert(place, std::move(job));
    ++m_size;
  }

  // The next request to start (see above) and its worker, whose place goes back when it
  // ends; false when none may start now. mayStart(Job&) says whether a request may start
  // now; it may change the request (to be refused, say) and is asked for no request of an
  // address that may not take a worker.
  template <class MayStart>
  bool Take(MayStart&& mayStart, Job& job, PeerShares::Place& worker) {
    for (Line* line : InTurn()) {
      auto it = line->jobs.begin();
      while (it != line->jobs.end() && !mayStart(*it)) ++it;
      if (it == line->jobs.end()) continue;
      job = std::move(*it);
      line->jobs.erase(it);
      --m_size;
      worker = m_atWork.Take(job.address);
      worker.Settle();
      m_lastServed[job.address] = ++m_served;
      if (line->jobs.empty()) m_lines.erase(job.address);
      ForgetTheIdle();
      return true;
    }
    return false;
  }

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }
  // Whether another address than this one is on the server at `now` (see above).
  bool OthersThan(const std::string& address, TimePoint now = std::chrono::steady_clock::now()) const {
    const std::size_t inLine = m_lines.size() - (m_lines.contains(address) ? 1 : 0);
    const std::size_t atWork = m_atWork.addresses() - (m_atWork.HeldBy(address) > 0 ? 1 : 0);
    return inLine + atWork > 0 || AnotherCameWithin(address, now);
  }
  // The workers held, by every address and by one.
  std::size_t workersHeld() const { return m_atWork.held(); }
  std::size_t workersHeldBy(const std::string& address) const { return m_atWork.HeldBy(address); }
  // Every request in line, taken out of it.
  std::vector<Job> TakeAll() {
    std::vector<Job> all;
    for (auto& [address, line] : m_lines)
      for (Job& job : line.jobs) all.push_back(std::move(job));
    m_lines.clear();
    m_size = 0;
    return all;
  }

 private:
  struct Line {
    std::deque<Job> jobs;  // in the order they came
  };

  // The lines of the addresses that may take a worker, in their turn: the fewest held, then
  // served longest ago, then the first waiting longest.
  std::vector<Line*> InTurn() {
    std::vector<std::tuple<std::size_t, std::uint64_t, std::uint64_t, Line*>> turn;
    for (auto& [address, line] : m_lines) {
      const std::size_t held = m_atWork.HeldBy(address);
      if (!m_workers.MayTake(held, m_atWork.held())) continue;
      const auto served = m_lastServed.find(address);
      turn.emplace_back(held, served == m_lastServed.end() ? 0 : served->second, line.jobs.front().id, &line);
    }
    std::sort(turn.begin(), turn.end());
    std::vector<Line*> lines;
    for (const auto& entry : turn) lines.push_back(std::get<3>(entry));
    return lines;
  }

  // The last arrival of the address that came last, and before it of the last other address
  // that came: of every address but one, the one that came last. An address's arrivals are
  // not kept one by one, so a line that is never asked (saves only) keeps no more of them.
  void NoteArrival(const std::string& address, TimePoint at) {
    if (m_arrived == 0 || m_lastArrivals[0].address != address) {
      if (m_arrived > 0) m_lastArrivals[1] = std::move(m_lastArrivals[0]);
      m_lastArrivals[0].address = address;
      m_arrived = std::min<std::size_t>(m_arrived + 1, m_lastArrivals.size());
    }
    m_lastArrivals[0].at = at;
  }
  // Whether a request of another address than this one came in less than kStillThere before
  // `now`.
  bool AnotherCameWithin(const std::string& address, TimePoint now) const {
    for (std::size_t i = 0; i < m_arrived; ++i) {
      const Arrival& last = m_lastArrivals[i];
      if (last.address != address) return now - last.at < kStillThere;
    }
    return false;
  }

  // An address with nothing in line and no worker is served as one never seen.
  void ForgetTheIdle() {
    std::erase_if(m_lastServed, [&](const auto& entry) {
      return !m_lines.contains(entry.first) && m_atWork.HeldBy(entry.first) == 0;
    });
  }

  const FairPlaces m_workers;
  PeerShares m_atWork;  // the workers' places give back into it
  std::unordered_map<std::string, Line> m_lines;
  // When a request of each address that is in line or holds a worker last took one.
  std::unordered_map<std::string, std::uint64_t> m_lastServed;
  std::uint64_t m_served = 0;
  std::size_t m_size = 0;
  struct Arrival {
    std::string address;
    TimePoint at{};
  };
  std::array<Arrival, 2> m_lastArrivals;  // see NoteArrival; the latest first
  std::size_t m_arrived = 0;              // of them, those that came
};

}  // namespace velk::server
