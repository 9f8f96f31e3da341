// OutgoingAnswer: see outgoing_answer.h.
#include "server/core/outgoing_answer.h"

namespace velk::server {

// While any header byte is unsent, one call sends the header's rest and the whole body together;
// after that only the body's remainder goes.
bool OutgoingAnswer::SendSome(net::Socket& sock) {
  constexpr std::size_t kHead = sizeof(wire::_ANSWER_HEADER);
  while (!whole()) {
    long n;
    if (sent < kHead)
      n = sock.SendNow(reinterpret_cast<const char*>(&head) + sent, kHead - sent, body.data(), body.size());
    else
      n = sock.SendNow(body.data() + (sent - kHead), body.size() - (sent - kHead));
    if (n < 0) return false;
    // Nothing taken means the buffer is full: true with the answer not yet whole, so the caller
    // sends again later.
    if (n == 0) return true;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace velk::server
