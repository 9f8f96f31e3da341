// RequestLine: the one order in which the server serves what waits for it, the requests read
// whole that wait for a worker and the newcomers that wait for a connection's place. They
// wait in line by their peer's address, each address's in the order they came; the address
// that holds the fewest of what its line waits for goes next, and of those that hold as many
// the one served longest ago, then the one whose first has waited longest. Under one address
// the first that may go now goes (what it still waits for, a query turn or room for its
// answer, the caller judges), and one that gave way (a query whose answer found no room) goes
// back into its place among its own address's, not ahead of the other addresses'. The
// counters judge only whether an address may take more (fair_places.h, peer_shares.h,
// turn_gate.h, answer_room.h); none of them orders. When one line held every request in the
// order they came, 150 books of each of two addresses kept another address's save and year
// list waiting 4.4 s on a quiet machine and 10-15 s at a load of 17-45; when each counter
// kept an order of its own, with its own tie-breaks, the orders disagreed.
//
// It also says whether another address has something in line or came within kStillThere
// (OthersThan), which the query turns ask with the workers held (turn_gate.h): an office that
// asks every few hundred milliseconds counts as there between its requests. Counted only
// while at work, an office saving and asking beside one address's 150 closed-year books every
// 100 ms found that address at every processor each time it came, and its saves took 2.4 to
// 3.7 times their idle time instead of 1.8 to 1.9 (bench_save_beside_closed_books).
//
// Not thread-safe: its owner holds its lock around every call, or calls from one thread.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velk::server {

// Item: movable, with `std::uint64_t id` (larger for a later arrival) and `std::string address`.
template <class Item>
class RequestLine {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kStillThere{1};

  RequestLine() = default;
  RequestLine(const RequestLine&) = delete;
  RequestLine& operator=(const RequestLine&) = delete;

  // Last in its address's line; it came in at `now`.
  void Add(Item item, TimePoint now = std::chrono::steady_clock::now()) {
    NoteArrival(item.address, now);
    m_lines[item.address].items.push_back(std::move(item));
    ++m_size;
  }
  // Back into its place by its arrival among its address's.
  void PutBack(Item item) {
    std::deque<Item>& items = m_lines[item.address].items;
    const auto place = std::find_if(items.begin(), items.end(), [&](const Item& other) { return other.id > item.id; });
    items.insert(place, std::move(item));
    ++m_size;
  }

  // The next to go (see above), taken out of the line; false when none may go now.
  // held(address) says what the address holds, or nothing when it may take no more now;
  // mayGo(Item&) whether one of an address that may take more goes now (it may change the
  // item: to be refused, say).
  template <class Held, class MayGo>
  bool Take(Held&& held, MayGo&& mayGo, Item& item) {
    ForgetTheIdle(held);
    std::vector<std::tuple<std::size_t, std::uint64_t, std::uint64_t, typename Lines::iterator>> turn;
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it)
      if (const std::optional<std::size_t> own = held(it->first)) {
        const auto served = m_lastServed.find(it->first);
        turn.emplace_back(*own, served == m_lastServed.end() ? 0 : served->second, it->second.items.front().id, it);
      }
    std::sort(turn.begin(), turn.end(), [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
             std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    for (const auto& entry : turn) {
      const typename Lines::iterator line = std::get<3>(entry);
      std::deque<Item>& items = line->second.items;
      const auto it = std::find_if(items.begin(), items.end(), mayGo);
      if (it == items.end()) continue;
      item = std::move(*it);
      items.erase(it);
      --m_size;
      m_lastServed[item.address] = ++m_served;
      if (items.empty()) m_lines.erase(line);
      return true;
    }
    return false;
  }
  // Those that gone(const Item&) says, taken out of the line.
  template <class Gone>
  std::vector<Item> TakeIf(Gone&& gone) {
    std::vector<Item> taken;
    for (auto line = m_lines.begin(); line != m_lines.end();) {
      std::erase_if(line->second.items, [&](Item& item) {
        if (!gone(std::as_const(item))) return false;
        taken.push_back(std::move(item));
        return true;
      });
      line = line->second.items.empty() ? m_lines.erase(line) : std::next(line);
    }
    m_size -= taken.size();
    return taken;
  }
  std::vector<Item> TakeAll() {
    return TakeIf([](const Item&) { return true; });
  }
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& [address, line] : m_lines)
      for (const Item& item : line.items) visit(item);
  }

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }
  std::size_t sizeOf(const std::string& address) const {
    const auto found = m_lines.find(address);
    return found == m_lines.end() ? 0 : found->second.items.size();
  }
  // Whether another address than this one has something in line, or came within kStillThere
  // before `now`.
  bool OthersThan(const std::string& address, TimePoint now = std::chrono::steady_clock::now()) const {
    return m_lines.size() > (m_lines.contains(address) ? 1 : 0) || AnotherCameWithin(address, now);
  }

 private:
  struct Line {
    std::deque<Item> items;  // in the order they came
  };
  using Lines = std::unordered_map<std::string, Line>;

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
  // An address with nothing in line that holds nothing is served next as one never seen.
  // Kept while it holds something: forgotten as its line emptied, the address whose request
  // had just gone came before another's that waited beside its next.
  template <class Held>
  void ForgetTheIdle(Held& held) {
    std::erase_if(m_lastServed, [&](const auto& entry) {
      if (m_lines.contains(entry.first)) return false;
      const std::optional<std::size_t> own = held(entry.first);
      return own && *own == 0;
    });
  }
  bool AnotherCameWithin(const std::string& address, TimePoint now) const {
    for (std::size_t i = 0; i < m_arrived; ++i) {
      const Arrival& last = m_lastArrivals[i];
      if (last.address != address) return now - last.at < kStillThere;
    }
    return false;
  }

  Lines m_lines;
  // When one of each address that is in line or holds something last went.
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
