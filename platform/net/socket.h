// TCP sockets with deadlines: every wait is a poll bounded by a time-out, reads and sends
// loop until every byte is moved, and a send to a closed peer never raises SIGPIPE.
// Time-outs are per wait (inactivity), in milliseconds; a negative time-out waits for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velk::net {

enum class IoStatus { Ok, Timeout, Closed, Error };

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Socket& operator=(Socket&& o) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { Close(); }

  // Connects to an IPv4 dotted address or host name within the time-out.
  static IoStatus Connect(const std::string& host, std::uint16_t port, int timeoutMs, Socket& out);

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  int Release();

  IoStatus SendAll(const void* data, std::size_t size, int timeoutMs);
  // Reads exactly size bytes; *got (if given) tells how many arrived before a failure.
  IoStatus RecvAll(void* data, std::size_t size, int timeoutMs, std::size_t* got = nullptr);
  // One read of at most size bytes after waiting for data.
  IoStatus RecvSome(void* data, std::size_t size, int timeoutMs, std::size_t& got);
  IoStatus WaitReadable(int timeoutMs);
  // Non-blocking send of as much as the kernel takes now; returns bytes sent or -1 on error.
  long SendNow(const void* data, std::size_t size);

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

  // SO_REUSEADDR; port 0 picks a free port (see port()).
  bool Listen(std::uint16_t port, const std::string& address = "0.0.0.0", int backlog = 64);
  // Waits up to the time-out for a connection; Ok with out set, or Timeout/Error.
  IoStatus Accept(int timeoutMs, Socket& out);
  std::uint16_t port() const { return port_; }
  int fd() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace velk::net
