// TurnGate: at most a number of holders at once, the others let in by turns. Each holder
// comes under a key (the address of its peer), and the places are shared among the keys as
// fair_places.h says: one key holds half the places at most (both of two, the one of one),
// and keys that hold places take another only while more than half are free: the other half
// is kept for keys that hold none. A place that comes free goes to the first waiting of the
// key with the fewest inside, of those that may take one; under one key, in the order they
// came. One address's burst of big books then neither keeps
// another's small question waiting for all of them, nor takes every processor from the
// saves of the others: with all eight places at one address's 150 books, a save from
// another took four times its time on an idle server, with six 1.7 to 2.8 times and the year
// list 2.6 to 5.9 times, with four 1.5 to 2.2 times and the list 1.7 to 2.8 times, the books
// answered 5 to 15% slower (bench_save_beside_big_books, bench_save_beside_closed_books, 8
// processors). With two such addresses at half the places each, every place was theirs
// again. With the places they hold bounded by half together, another's year list and book
// beside two or three such addresses came sooner than with a quarter kept for the others
// (the list's median 3-7 ms against 7-29 ms, the book's 0.6-1.1 s against 0.9-1.5 s, on a
// busy machine), and their books were answered as many (bench_save_beside_big_books).
//
// The request server takes a place for a query before a worker is given to it (TryEnter),
// so that a query waiting for its turn holds no worker: with 150 big books from each of two
// addresses, 56 of the 64 workers slept here and none was left for a 9-byte year list. It
// hears of every place given back (SetPlaceBack). Enter, which waits, serves the callers
// that hold a thread of their own anyway.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "server/core/fair_places.h"

namespace velk::server {

class TurnGate {
 public:
  // A place inside the gate, given back when it ends.
  class Pass {
   public:
    Pass() = default;
    Pass(Pass&& o) noexcept : m_gate(std::exchange(o.m_gate, nullptr)), m_key(std::move(o.m_key)) {}
    Pass& operator=(Pass&& o) noexcept {
      if (this != &o) {
        Release();
        m_gate = std::exchange(o.m_gate, nullptr);
        m_key = std::move(o.m_key);
      }
      return *this;
    }
    ~Pass() { Release(); }
    explicit operator bool() const { return m_gate != nullptr; }
    void Release() {
      if (m_gate) std::exchange(m_gate, nullptr)->Leave(m_key);
    }

   private:
    friend class TurnGate;
    Pass(TurnGate* gate, std::string key) : m_gate(gate), m_key(std::move(key)) {}
    TurnGate* m_gate = nullptr;
    std::string m_key;
  };

  explicit TurnGate(int places) : m_places(places < 1 ? 1 : static_cast<std::size_t>(places), 2) {}
  TurnGate(const TurnGate&) = delete;
  TurnGate& operator=(const TurnGate&) = delete;

  // Waits until it is let in (see above).
  Pass Enter(const std::string& key = {}) {
    std::unique_lock<std::mutex> lock(m_mutex);
    Waiter self{key};
    m_waiting.push_back(&self);
    LetIn();
    m_turn.wait(lock, [&] { return self.in; });
    return Pass(this, key);
  }
  // A place now, when the key may take one; none else. For tries made in turn, one key after
  // another (a look of the request server), `missed` notes when a try first found none: a
  // place given back later in the look is left to the look that its call back brings, where
  // the keys take their turns again, and not taken by a key whose turn came after.
  struct Look {
    std::uint64_t missed = 0;  // the places given back when a try found none; 0: none has
  };
  Pass TryEnter(const std::string& key, Look& look) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (look.missed != 0 && look.missed != m_givenBack) return {};
    if (!m_places.MayTake(InsideOf(key), m_inside)) {
      if (look.missed == 0) look.missed = m_givenBack;
      return {};
    }
    TakePlace(key);
    return Pass(this, key);
  }
  Pass TryEnter(const std::string& key) {
    Look alone;
    return TryEnter(key, alone);
  }
  // Called, with the gate's lock let go, each time a place is given back. Set while no
  // place is held.
  void SetPlaceBack(std::function<void()> placeBack) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_placeBack = std::move(placeBack);
  }
  int waiting() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_waiting.size());
  }
  // The places held, by all and by the key.
  int inside() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_inside);
  }
  int insideOf(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(InsideOf(key));
  }

 private:
  struct Waiter {
    const std::string& key;
    bool in = false;
  };

  void Leave(const std::string& key) {
    std::function<void()> placeBack;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (const auto found = m_insideOf.find(key); found != m_insideOf.end() && --found->second == 0)
        m_insideOf.erase(found);
      --m_inside;
      ++m_givenBack;
      LetIn();
      placeBack = m_placeBack;
    }
    m_turn.notify_all();
    if (placeBack) placeBack();
  }

  std::size_t InsideOf(const std::string& key) const {
    const auto found = m_insideOf.find(key);
    return found == m_insideOf.end() ? 0 : found->second;
  }

  void TakePlace(const std::string& key) {
    ++m_insideOf[key];
    ++m_inside;
  }

  // Mutex held: the places free go to the waiting (see above).
  void LetIn() {
    for (;;) {
      auto next = m_waiting.end();
      for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        const std::size_t inside = InsideOf((*it)->key);
        if (m_places.MayTake(inside, m_inside) && (next == m_waiting.end() || inside < InsideOf((*next)->key)))
          next = it;
      }
      if (next == m_waiting.end()) return;
      (*next)->in = true;
      TakePlace((*next)->key);
      m_waiting.erase(next);
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_turn;
  const FairPlaces m_places;
  std::size_t m_inside = 0;
  std::list<Waiter*> m_waiting;                             // in the order they came
  std::unordered_map<std::string, std::size_t> m_insideOf;  // holders inside, by key
  std::function<void()> m_placeBack;
  std::uint64_t m_givenBack = 1;  // the places given back, counted from 1
};

}  // namespace velk::server
