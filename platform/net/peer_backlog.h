// Whether the peer of a TCP connection reads what it is sent, as the sender sees it: bytes
// wait in the send queue that the peer's advertised window has no room for. A peer whose
// program has stopped reading fills its buffer and closes its window, however promptly its
// kernel acknowledged what came before; one that reads keeps its window open, whatever is
// still in flight or held back to share a segment with the next bytes.
#pragma once

#include "platform/net/socket.h"

namespace velk::net {

// The bytes queued for the peer beyond the room its window leaves; 0 for a peer that takes
// what it is sent, and when the kernel cannot say; the largest long for a connection the
// peer has closed or reset.
long HeldBackByPeer(const Socket& sock);

}  // namespace velk::net
