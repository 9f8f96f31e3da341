// Poller over poll(2). The items are kept in our own record and copied into pollfd for
// each wait, so that no user of the class needs <poll.h>.
#include "platform/net/poller.h"

#include <poll.h>

#include <cerrno>

namespace velk::net {

std::size_t Poller::Add(int fd, bool read, bool write) {
  const short events = static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0));
  m_items.push_back({fd, events, 0});
  return m_items.size() - 1;
}

IoStatus Poller::Wait(const Deadline& by) {
  std::vector<pollfd> fds(m_items.size());
  for (std::size_t i = 0; i < m_items.size(); ++i) fds[i] = {m_items[i].fd, m_items[i].events, 0};
  for (;;) {
    const int n = ::poll(fds.data(), fds.size(), by.MsLeft());
    if (n < 0 && errno == EINTR) continue;
    for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i].revents = n > 0 ? fds[i].revents : 0;
    if (n > 0) return IoStatus::Ok;
    return n == 0 ? IoStatus::Timeout : IoStatus::Error;
  }
}

bool Poller::Ready(std::size_t index) const { return index < m_items.size() && m_items[index].revents != 0; }

}  // namespace velk::net
