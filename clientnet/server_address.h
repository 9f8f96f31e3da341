// The server address of a connection record: four decimal numbers 0..255 separated by dots,
// each without leading zeros ("192.168.1.10"), exactly what the network code connects to. A
// host name would need a lookup that no time-out bounds; "192.168.001.010" reads as octal
// in some tools and as decimal in others. The login checks what is typed with the same rule
// the request routine applies, so an address it accepts is one the requests can reach.
#pragma once

#include <string_view>

namespace velk::clientnet {

bool IsServerAddress(std::string_view address);

}  // namespace velk::clientnet
