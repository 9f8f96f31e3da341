// Ports for a server process that a test starts on a kestrune.ini of its own.
#pragma once

#include <cstdint>

namespace velk::testing {

struct ServerPorts {
  std::uint16_t request = 0;
  std::uint16_t notify = 0;
};

// Two different ports found free on this machine. They are released again before the server
// binds them, so someone else may take one in between: they are drawn at random below the
// system's ephemeral range, where the outgoing connections of the tests running beside this
// one (and the ports those tests' servers get by asking for port 0) never land.
ServerPorts FreeServerPorts();

}  // namespace velk::testing
