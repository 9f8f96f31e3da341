// Waits on several descriptors at once (sockets, listeners, a WakeEvent) until one of them
// is ready or a deadline passes: the one place a loop over many connections waits. A
// descriptor that hung up or failed counts as ready, so the read or send that follows
// reports what happened.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/net/deadline.h"
#include "platform/net/socket.h"

namespace velk::net {

class Poller {
 public:
  void Clear() { m_items.clear(); }
  // Returns the descriptor's index for Ready. Neither read nor write: only hang-up and
  // failure are seen (a listener left alone for a while).
  std::size_t Add(int fd, bool read, bool write = false);
  // Ok when at least one descriptor is ready, Timeout when the deadline passed first,
  // Error when the wait itself failed. A signal during the wait resumes it.
  IoStatus Wait(const Deadline& by);
  bool Ready(std::size_t index) const;
  std::size_t size() const { return m_items.size(); }

 private:
  struct Item {
    int fd;
    short events;
    short revents;
  };
  std::vector<Item> m_items;
};

}  // namespace velk::net
