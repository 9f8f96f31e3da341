// TCP sockets with deadlines: reads and sends loop until every byte is moved, each call
// before its deadline (platform/net/deadline.h) however the peer spreads its bytes, and a
// send to a closed peer never raises SIGPIPE. The overloads that take a time-out in
// milliseconds give the whole call that long; a negative time-out waits for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/deadline.h"

namespace velk::net {

// Stopped: the caller's WakeEvent was signalled before the step was done.
enum class IoStatus { Ok, Timeout, Closed, Error, Stopped };

class WakeEvent;

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Socket& operator=(Socket&& o) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { Close(); }

  // Connects to an IPv4 dotted address or host name before the deadline; a signalled
  // `stop` ends the wait (Stopped).
  static IoStatus Connect(const std::string& host, std::uint16_t port, const Deadline& by, Socket& out,
                          const WakeEvent* stop = nullptr);
  static IoStatus Connect(const std::string& host, std::uint16_t port, int timeoutMs, Socket& out) {
    return Connect(host, port, Deadline::AfterMs(timeoutMs), out);
  }

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  int Release();

  // Sends every byte before the deadline.
  IoStatus SendAll(const void* data, std::size_t size, const Deadline& by);
  // Reads exactly size bytes before the deadline; *got (if given) tells how many arrived
  // before a failure.
  IoStatus RecvAll(void* data, std::size_t size, const Deadline& by, std::size_t* got = nullptr);
  // One read of at most size bytes once data is there, waiting until the deadline at most.
  // A deadline that has passed reads only what has arrived (Timeout when nothing has).
  IoStatus RecvSome(void* data, std::size_t size, const Deadline& by, std::size_t& got);
  IoStatus WaitReadable(const Deadline& by);

  IoStatus SendAll(const void* data, std::size_t size, int timeoutMs) {
    return SendAll(data, size, Deadline::AfterMs(timeoutMs));
  }
  IoStatus RecvAll(void* data, std::size_t size, int timeoutMs, std::size_t* got = nullptr) {
    return RecvAll(data, size, Deadline::AfterMs(timeoutMs), got);
  }
  IoStatus RecvSome(void* data, std::size_t size, int timeoutMs, std::size_t& got) {
    return RecvSome(data, size, Deadline::AfterMs(timeoutMs), got);
  }
  IoStatus WaitReadable(int timeoutMs) { return WaitReadable(Deadline::AfterMs(timeoutMs)); }

  // Non-blocking send of as much as the kernel takes now; returns bytes sent or -1 on error.
  long SendNow(const void* data, std::size_t size);
  // The same for two blocks that go out one after the other, as one stream, from where they
  // lie (a header and the body behind it, neither copied next to the other).
  long SendNow(const void* first, std::size_t firstSize, const void* second, std::size_t secondSize);

  // Whether the connection was hung up: reset by the peer, broken, or shut both ways, looked
  // at without waiting or taking a byte of what it sent. A peer that has only finished
  // sending (shut its side for writing, or closed it: the two look alike from here) has not
  // hung up; it may still read, and what says otherwise is a send that fails.
  bool HungUp() const;

  std::string PeerAddress() const;
  std::uint16_t PeerPort() const;
  void ShutdownBoth();
  void Close();

 private:
  int fd_ = -1;
};

class Listener {
 public:
  Listener() = default;
  ~Listener() { Close(); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // SO_REUSEADDR; port 0 picks a free port (see port()). The connections it accepts send
  // without delay (TCP_NODELAY, which they take from the listener).
  bool Listen(std::uint16_t port, const std::string& address = "0.0.0.0", int backlog = 64);
  // Waits until the deadline for a connection; Ok with out set, or Timeout/Error. A passed
  // deadline takes a connection only when one is waiting.
  IoStatus Accept(const Deadline& by, Socket& out);
  IoStatus Accept(int timeoutMs, Socket& out) { return Accept(Deadline::AfterMs(timeoutMs), out); }
  // The connection waiting longest in the queue, with its peer's IPv4 address (dotted), in
  // one call that waits for nothing: Ok, Timeout when none waits, Error when none can be
  // taken (no descriptor left). What a loop that empties the queue calls in a row.
  IoStatus TakeWaiting(Socket& out, std::string& peerAddress);
  std::uint16_t port() const { return port_; }
  int fd() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace velk::net
