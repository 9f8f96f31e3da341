// A client that asks and reads nothing of its answer, as the benches of unread answers play
// it: its receive buffer is small (64 KiB), so that the server holds most of a book. Header
// only: each bench is one program.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/socket.h"
#include "server/testing/from_address.h"
#include "server/testing/test_server.h"
#include "wire/request_header.h"

namespace velk::bench {

// A connection from `from` that has sent the request whole and reads nothing; invalid when
// the server did not take it within the time-out.
inline net::Socket AskAndReadNothing(const std::string& from, std::uint16_t port,
                                     const wire::RequestHeaderFields& header, const std::vector<char>& body,
                                     int timeoutMs = 5000) {
  net::Socket sock = testing::ConnectFrom(from, port, timeoutMs);
  const int small = 64 * 1024;
  if (!sock.valid() || ::setsockopt(sock.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small) != 0 ||
      !testing::SendRequestOn(sock, header, body, timeoutMs))
    return net::Socket();
  return sock;
}

}  // namespace velk::bench
