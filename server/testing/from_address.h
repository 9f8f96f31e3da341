// Connections from another loopback address than 127.0.0.1 (127.0.0.2, 127.0.0.3, ...: all of
// 127/8 is the machine itself), so that one test plays peers on several addresses.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/net/poller.h"
#include "platform/net/socket.h"

namespace velk::testing {

inline sockaddr_in LoopbackAddress(const std::string& address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

// A non-blocking socket bound to `from` whose connection to the loopback port has begun;
// invalid when no socket could be made. Its port is chosen by the connect, which needs it
// unique only beside the other connections to the same port: a flood of them from one
// address then has all of the ephemeral ports.
inline net::Socket StartConnectFrom(const std::string& from, std::uint16_t port) {
  net::Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!s.valid()) return s;
  const int one = 1;
  ::setsockopt(s.fd(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
  const sockaddr_in source = LoopbackAddress(from, 0);
  const sockaddr_in to = LoopbackAddress("127.0.0.1", port);
  if (::bind(s.fd(), reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
      (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS))
    return net::Socket();
  return s;
}

// Connected from `from` within the time-out, or invalid.
inline net::Socket ConnectFrom(const std::string& from, std::uint16_t port, int timeoutMs = 5000) {
  net::Socket s = StartConnectFrom(from, port);
  if (!s.valid()) return s;
  net::Poller connected;
  connected.Add(s.fd(), false, true);
  int error = 0;
  socklen_t size = sizeof error;
  if (connected.Wait(net::Deadline::AfterMs(timeoutMs)) != net::IoStatus::Ok ||
      ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
    return net::Socket();
  return s;
}

}  // namespace velk::testing
