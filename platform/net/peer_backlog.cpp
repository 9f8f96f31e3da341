// From TCP_INFO (the peer's window and the bytes not sent yet; both there since Linux 5.4)
// and SIOCOUTQ (every byte the peer has not acknowledged, sent or not). <linux/tcp.h>, not
// the C library's <netinet/tcp.h>, whose struct tcp_info stops before those fields.
#include "platform/net/peer_backlog.h"

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>
#include <limits>

namespace velk::net {
namespace {

constexpr unsigned kEstablished = 1;  // TCP_ESTABLISHED, of <netinet/tcp.h>

}  // namespace

long HeldBackByPeer(const Socket& sock) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(sock.fd(), IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return 0;
  // An older kernel fills less and says how much.
  if (size < offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd) return 0;
  // Closed or reset by the peer: nothing sent will ever be read.
  if (info.tcpi_state != kEstablished) return std::numeric_limits<long>::max();
  int queued = 0;
  if (::ioctl(sock.fd(), SIOCOUTQ, &queued) != 0) return 0;
  const long unsent = static_cast<long>(info.tcpi_notsent_bytes);
  const long inFlight = static_cast<long>(queued) - unsent;
  const long room = static_cast<long>(info.tcpi_snd_wnd) - inFlight;
  return unsent > room ? unsent - room : 0;
}

}  // namespace velk::net
