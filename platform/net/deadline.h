// A moment on the steady clock by which a network step must be done. Every wait of the
// socket calls is bounded by one: a call given a deadline returns by then, however its
// peer spreads its bytes, so a peer that drips a byte now and then cannot stretch it.
// A deadline may also be "never" (a wait without bound).
#pragma once

#include <algorithm>
#include <chrono>

namespace velk::net {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  // Never: waits without bound.
  Deadline() = default;
  static Deadline Never() { return Deadline(); }
  static Deadline At(Clock::time_point when) { return Deadline(when); }
  static Deadline After(std::chrono::milliseconds span) { return Deadline(Clock::now() + span); }
  // A negative time-out means never, as the POSIX calls read it.
  static Deadline AfterMs(long long ms) { return ms < 0 ? Never() : After(std::chrono::milliseconds(ms)); }

  bool never() const { return m_never; }
  Clock::time_point when() const { return m_when; }
  bool Passed() const { return !m_never && Clock::now() >= m_when; }
  // What is left of it in whole milliseconds (rounded up, so a wait never ends early);
  // -1 for never, 0 once passed.
  int MsLeft() const {
    if (m_never) return -1;
    const auto left = m_when - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    const long long ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, 24LL * 3600 * 1000));
  }
  // The earlier of the two.
  Deadline Sooner(const Deadline& other) const {
    if (m_never) return other;
    if (other.m_never) return *this;
    return other.m_when < m_when ? other : *this;
  }

 private:
  explicit Deadline(Clock::time_point when) : m_never(false), m_when(when) {}
  bool m_never = true;
  Clock::time_point m_when{};
};

}  // namespace velk::net
