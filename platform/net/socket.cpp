// TCP sockets with deadlines over POSIX sockets.
//
// Every read and send is issued with MSG_DONTWAIT, whatever mode the descriptor is in, and
// a call that would block waits in poll() until the call's deadline at most. So a slow or
// silent peer costs the caller its deadline, never a hung thread, and a peer that sends a
// byte now and then cannot move the deadline. Sends always carry MSG_NOSIGNAL: a peer that
// went away shows up as Closed instead of a SIGPIPE that would end the whole process.
// EINTR is retried everywhere, with what is left of the deadline.
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/net/wake_event.h"

namespace velk::net {
namespace {

// Waits until fd is ready for `events`, or the stop event (when given) is signalled.
// Hang-up and error count as ready: the read or send that follows reports what happened.
IoStatus WaitFor(int fd, short events, const Deadline& by, const WakeEvent* stop = nullptr) {
  if (fd < 0) return IoStatus::Error;
  for (;;) {
    pollfd p[2] = {{fd, events, 0}, {stop ? stop->fd() : -1, POLLIN, 0}};
    const int n = ::poll(p, stop ? 2 : 1, by.MsLeft());
    if (n > 0 && stop && p[1].revents != 0) return IoStatus::Stopped;
    if (n > 0) return (p[0].revents & POLLNVAL) ? IoStatus::Error : IoStatus::Ok;
    if (n == 0) return IoStatus::Timeout;
    if (errno != EINTR) return IoStatus::Error;
  }
}

// A connection reset while it waited in the listen queue: the next one may be taken.
bool IsGoneBeforeTaken(int err) { return err == ECONNABORTED || err == EPROTO; }

bool IsPeerGone(int err) { return err == EPIPE || err == ECONNRESET || err == ECONNABORTED || err == ENOTCONN; }

bool SetNonBlocking(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

// Small request/answer exchanges must not wait for delayed acknowledgements.
void SetNoDelay(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool ResolveIPv4(const std::string& host, in_addr& out) {
  if (::inet_pton(AF_INET, host.c_str(), &out) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  out = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

sockaddr_in MakeAddress(in_addr ip, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr = ip;
  return a;
}

// The outcome of a connect that was started non-blocking, once it has settled.
IoStatus FinishConnect(int fd, const Deadline& by, const WakeEvent* stop) {
  IoStatus w = WaitFor(fd, POLLOUT, by, stop);
  if (w != IoStatus::Ok) return w;
  int err = -1;
  socklen_t len = sizeof err;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return IoStatus::Error;
  return IoStatus::Ok;
}

}  // namespace

Socket& Socket::operator=(Socket&& o) noexcept {
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

IoStatus Socket::Connect(const std::string& host, std::uint16_t port, const Deadline& by, Socket& out,
                         const WakeEvent* stop) {
  out.Close();
  in_addr ip{};
  if (!ResolveIPv4(host, ip)) return IoStatus::Error;
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!s.valid()) return IoStatus::Error;
  const sockaddr_in addr = MakeAddress(ip, port);
  int rc;
  do {
    rc = ::connect(s.fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (errno != EINPROGRESS) return IoStatus::Error;
    IoStatus st = FinishConnect(s.fd(), by, stop);
    if (st != IoStatus::Ok) return st;
  }
  // Blocking mode again for anyone who uses fd() directly; our own calls never block.
  if (!SetNonBlocking(s.fd(), false)) return IoStatus::Error;
  SetNoDelay(s.fd());
  out = std::move(s);
  return IoStatus::Ok;
}

int Socket::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

IoStatus Socket::SendAll(const void* data, std::size_t size, const Deadline& by) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::send(fd_, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      IoStatus w = WaitFor(fd_, POLLOUT, by);
      if (w != IoStatus::Ok) return w;
      continue;
    }
    return (n < 0 && IsPeerGone(errno)) ? IoStatus::Closed : IoStatus::Error;
  }
  return IoStatus::Ok;
}

IoStatus Socket::RecvAll(void* data, std::size_t size, const Deadline& by, std::size_t* got) {
  char* p = static_cast<char*>(data);
  std::size_t done = 0;
  IoStatus st = IoStatus::Ok;
  while (done < size) {
    std::size_t n = 0;
    st = RecvSome(p + done, size - done, by, n);
    if (st != IoStatus::Ok) break;
    done += n;
  }
  if (got) *got = done;
  return st;
}

IoStatus Socket::RecvSome(void* data, std::size_t size, const Deadline& by, std::size_t& got) {
  got = 0;
  if (size == 0) return IoStatus::Ok;
  for (;;) {
    ssize_t n = ::recv(fd_, data, size, MSG_DONTWAIT);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return IoStatus::Ok;
    }
    if (n == 0) return IoStatus::Closed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return IsPeerGone(errno) ? IoStatus::Closed : IoStatus::Error;
    // A loop that reads what has arrived on each of its connections asks no poll for it.
    if (by.Passed()) return IoStatus::Timeout;
    IoStatus w = WaitFor(fd_, POLLIN, by);
    if (w != IoStatus::Ok) return w;
  }
}

IoStatus Socket::WaitReadable(const Deadline& by) { return WaitFor(fd_, POLLIN, by); }

long Socket::SendNow(const void* data, std::size_t size) { return SendNow(data, size, nullptr, 0); }

long Socket::SendNow(const void* first, std::size_t firstSize, const void* second, std::size_t secondSize) {
  iovec pieces[2] = {{const_cast<void*>(first), firstSize}, {const_cast<void*>(second), secondSize}};
  msghdr message{};
  message.msg_iov = pieces;
  message.msg_iovlen = 2;
  for (;;) {
    ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

bool Socket::HungUp() const {
  if (fd_ < 0) return true;
  pollfd p{fd_, 0, 0};  // hang-up and failure are reported whatever is asked
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::string Socket::PeerAddress() const {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
  char buf[INET_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET, &a.sin_addr, buf, sizeof buf)) return {};
  return buf;
}

std::uint16_t Socket::PeerPort() const {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

void Socket::ShutdownBoth() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void Socket::Close() {
  // Linux releases the descriptor even when close() is interrupted: never retry it.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Listener::Listen(std::uint16_t port, const std::string& address, int backlog) {
  Close();
  in_addr ip{};
  if (::inet_pton(AF_INET, address.c_str(), &ip) != 1) return false;
  // Non-blocking, so that an accept after poll never hangs on a connection that vanished.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  const sockaddr_in addr = MakeAddress(ip, port);
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  port_ = ntohs(bound.sin_port);
  return true;
}

IoStatus Listener::Accept(const Deadline& by, Socket& out) {
  out.Close();
  if (fd_ < 0) return IoStatus::Error;
  for (;;) {
    IoStatus w = WaitFor(fd_, POLLIN, by);
    if (w != IoStatus::Ok) return w;
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      out = Socket(fd);
      return IoStatus::Ok;
    }
    // A connection that was reset before we took it, or a signal: wait on for the next one.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || IsGoneBeforeTaken(errno)) continue;
    return IoStatus::Error;
  }
}

IoStatus Listener::TakeWaiting(Socket& out, std::string& peerAddress) {
  out.Close();
  if (fd_ < 0) return IoStatus::Error;
  for (;;) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
    if (fd >= 0) {
      out = Socket(fd);
      char text[INET_ADDRSTRLEN] = {};
      peerAddress = ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text) ? text : "";
      return IoStatus::Ok;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) return IoStatus::Timeout;
    if (errno == EINTR || IsGoneBeforeTaken(errno)) continue;
    return IoStatus::Error;
  }
}

void Listener::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  port_ = 0;
}

}  // namespace velk::net
