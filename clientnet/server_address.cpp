// See server_address.h.
#include "clientnet/server_address.h"

#include <arpa/inet.h>

#include <string>

namespace velk::clientnet {

bool IsServerAddress(std::string_view address) {
  in_addr ip{};
  // inet_pton with AF_INET returns 1 only for a dotted-decimal IPv4 address; no name lookup is
  // made.
  return ::inet_pton(AF_INET, std::string(address).c_str(), &ip) == 1;
}

}  // namespace velk::clientnet
