#include "server/testing/free_ports.h"

#include <fstream>
#include <random>

#include "platform/net/socket.h"

namespace velk::testing {
namespace {

constexpr int kLowestPort = 10000;

// The first port of the range the system gives outgoing connections and port-0 listeners.
int EphemeralRangeStart() {
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 0;
  if (!(in >> first) || first <= 0 || first > 65535) return 32768;
  return first;
}

}  // namespace

ServerPorts FreeServerPorts() {
  const int top = EphemeralRangeStart();
  std::mt19937 random(std::random_device{}());
  if (top - kLowestPort >= 1000) {
    std::uniform_int_distribution<int> pick(kLowestPort, top - 1);
    for (int attempt = 0; attempt < 200; ++attempt) {
      net::Listener request, notify;  // both held at once, so the two differ
      if (request.Listen(static_cast<std::uint16_t>(pick(random)), "127.0.0.1") &&
          notify.Listen(static_cast<std::uint16_t>(pick(random)), "127.0.0.1")) {
        return {request.port(), notify.port()};
      }
    }
  }
  // A machine whose ephemeral range starts low: any ports the system finds free.
  net::Listener request, notify;
  request.Listen(0, "127.0.0.1");
  notify.Listen(0, "127.0.0.1");
  return {request.port(), notify.port()};
}

}  // namespace velk::testing
