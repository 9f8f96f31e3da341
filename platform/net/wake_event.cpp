// WakeEvent over eventfd: Signal adds one to its counter, Drain reads it back to zero, and
// the descriptor is readable while the counter is not zero.
#include "platform/net/wake_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace velk::net {

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent() {
  if (m_fd >= 0) ::close(m_fd);
}

void WakeEvent::Signal() {
  const std::uint64_t one = 1;
  // A counter that cannot take more is signalled already: a failed write loses nothing.
  [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
}

void WakeEvent::Drain() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(m_fd, &count, sizeof count);
}

bool WakeEvent::Signalled() const {
  pollfd p{m_fd, POLLIN, 0};
  int n;
  do {
    n = ::poll(&p, 1, 0);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

}  // namespace velk::net
