// What a client program does for its session before a request of its user-interface thread
// goes out. The shared client start-up keeps the signed-in session here
// (clientnet/ui/session_renewal.h): a renewal of the session that failed (the server did
// not answer request 91001 after notice 998) is owed, and is made before the program's next
// request, whatever window sends it and with whatever copy of the connection record.
// Request functions know nothing of it: CallServer (request_call.h) asks the thread's
// upkeep, which may put the renewed session's timestamp into the record the request goes
// out with, or answer in the request's place when the session still cannot be renewed.
//
// One upkeep per thread at most; the client programs send every request on their
// user-interface thread, and a thread without one (a test's helper thread) sends as it is.
#pragma once

#include <optional>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "clientnet/thread_installed.h"

namespace velk::clientnet {

// Installed on the constructing thread until it is destroyed; the one installed before
// comes back then.
class SessionUpkeep : public ThreadInstalled<SessionUpkeep> {
 public:
  virtual ~SessionUpkeep();
  // Before request `requestNo` goes out with `outgoing` (a copy the upkeep may change). A
  // result is the request's answer: the request is not sent.
  virtual std::optional<_NET_RESULT> BeforeRequest(int requestNo, _NETSERVICE_PARA& outgoing) = 0;

 protected:
  SessionUpkeep() : ThreadInstalled(this) {}
};

}  // namespace velk::clientnet
