// A descriptor that one thread signals to wake another out of its wait on sockets (an
// eventfd): a loop over sockets adds it to its Poller beside them, so a stop or a queued
// piece of work ends the wait at once instead of at the next time-out.
#pragma once

namespace velk::net {

class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  bool valid() const { return m_fd >= 0; }
  int fd() const { return m_fd; }
  // Any thread, never blocks. The event stays signalled until Drain.
  void Signal();
  void Drain();
  bool Signalled() const;  // without waiting

 private:
  int m_fd;
};

}  // namespace velk::net
