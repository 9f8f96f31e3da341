// OutgoingAnswer: an answer on its way to the peer, the 40-byte answer header and then the
// body. The body stays in the memory the handler wrote it in: the header is not put in front
// of it (a book of 4 MB was copied whole to make room for 40 bytes), the two go out together
// from where they lie. What the peer's buffer takes goes with one send, however large: the
// peer reads the same stream of bytes whatever sizes the sends had.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/net/socket.h"
#include "wire/answer_header.h"

namespace velk::server {

struct OutgoingAnswer {
  wire::_ANSWER_HEADER head{};
  std::vector<char> body;
  std::size_t sent = 0;  // of the header and the body together

  std::size_t size() const { return sizeof head + body.size(); }
  bool whole() const { return sent == size(); }
  // Sends what the peer's buffer takes now, until the answer is whole or the buffer full;
  // false when the peer has gone or the send failed.
  bool SendSome(net::Socket& sock);
};

}  // namespace velk::server
