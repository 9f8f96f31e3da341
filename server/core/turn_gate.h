// TurnGate: at most a number of holders at once, the others let in by turns. Each holder
// comes under a key (the address of its peer), and one key holds half the places at most
// (both of two, the one of one): a place that comes free goes to the first waiting of the
// key with the fewest inside, of those under their share; under one key, in the order they
// came. One address's burst of big books then neither keeps another's small question
// waiting for all of them, nor takes every processor from the saves of the others: with all
// eight places at one address's 150 books, a save from another took four times its time on
// an idle server, with six 1.7 to 2.8 times and the year list 2.6 to 5.9 times, with four
// 1.5 to 2.2 times and the list 1.7 to 2.8 times, the books answered 5 to 15% slower
// (bench_save_beside_big_books, bench_save_beside_closed_books, 8 processors).
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace velk::server {

class TurnGate {
 public:
  // A place inside the gate, given back when it ends.
  class Pass {
   public:
    Pass() = default;
    Pass(Pass&& o) noexcept : m_gate(o.m_gate), m_key(std::move(o.m_key)) { o.m_gate = nullptr; }
    Pass& operator=(Pass&&) = delete;
    ~Pass() {
      if (m_gate) m_gate->Leave(m_key);
    }

   private:
    friend class TurnGate;
    Pass(TurnGate* gate, std::string key) : m_gate(gate), m_key(std::move(key)) {}
    TurnGate* m_gate = nullptr;
    std::string m_key;
  };

  explicit TurnGate(int places)
      : m_places(places < 1 ? 1 : places), m_share(m_places <= 2 ? m_places : m_places - m_places / 2) {}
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
  int waiting() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_waiting.size());
  }

 private:
  struct Waiter {
    const std::string& key;
    bool in = false;
  };

  void Leave(const std::string& key) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (const auto found = m_insideOf.find(key); found != m_insideOf.end() && --found->second == 0)
        m_insideOf.erase(found);
      --m_inside;
      LetIn();
    }
    m_turn.notify_all();
  }

  int InsideOf(const std::string& key) const {
    const auto found = m_insideOf.find(key);
    return found == m_insideOf.end() ? 0 : found->second;
  }

  // Mutex held: the places free go to the waiting (see above).
  void LetIn() {
    while (m_inside < m_places) {
      auto next = m_waiting.end();
      int fewest = m_share;
      for (auto it = m_waiting.begin(); it != m_waiting.end() && fewest > 0; ++it) {
        const int inside = InsideOf((*it)->key);
        if (inside < fewest) {
          next = it;
          fewest = inside;
        }
      }
      if (next == m_waiting.end()) return;
      (*next)->in = true;
      ++m_insideOf[(*next)->key];
      ++m_inside;
      m_waiting.erase(next);
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_turn;
  const int m_places;
  const int m_share;  // of them, one key's at most
  int m_inside = 0;
  std::list<Waiter*> m_waiting;                     // in the order they came
  std::unordered_map<std::string, int> m_insideOf;  // holders inside, by key
};

}  // namespace velk::server
