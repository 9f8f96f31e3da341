// A finance client's session as its login dialog fills it: the connection record for the
// server on loopback, "admin" with "pw", signed in by 91001, with the answer's timestamp,
// dates and member. For tests that open the finance dialogs on any test server.
#pragma once

#include <cstdint>

#include "clientnet/ui/client_startup.h"

namespace velk::finance::testing {

// Fails the test (and answers the record as far as it got) when the login is refused.
clientui::ClientSession SignInFinanceClient(std::uint16_t requestPort, std::uint16_t notifyPort);

}  // namespace velk::finance::testing
