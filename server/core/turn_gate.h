// TurnGate: at most a number of holders at once, the others let in in the order they came.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace velk::server {

class TurnGate {
 public:
  // A place inside the gate, given back when it ends.
  class Pass {
   public:
    Pass() = default;
    Pass(Pass&& o) noexcept : m_gate(o.m_gate) { o.m_gate = nullptr; }
    Pass& operator=(Pass&&) = delete;
    ~Pass() {
      if (m_gate) m_gate->Leave();
    }

   private:
    friend class TurnGate;
    explicit Pass(TurnGate* gate) : m_gate(gate) {}
    TurnGate* m_gate = nullptr;
  };

  explicit TurnGate(int places) : m_places(places < 1 ? 1 : static_cast<std::uint64_t>(places)) {}
  TurnGate(const TurnGate&) = delete;
  TurnGate& operator=(const TurnGate&) = delete;

  // Waits until every one that came before is inside and a place is free.
  Pass Enter() {
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t ticket = m_tickets++;
    m_turn.wait(lock, [&] { return ticket < m_left + m_places; });
    return Pass(this);
  }
  int waiting() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::uint64_t inside = m_tickets - m_left;
    return inside > m_places ? static_cast<int>(inside - m_places) : 0;
  }

 private:
  void Leave() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_left;
    }
    m_turn.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_turn;
  const std::uint64_t m_places;
  std::uint64_t m_tickets = 0;  // given out
  std::uint64_t m_left = 0;     // passes ended
};

}  // namespace velk::server
