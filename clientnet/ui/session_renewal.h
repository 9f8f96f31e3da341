// The renewal of a signed-in program's session with request 91001, one for the four client
// programs. The start-up renews the session when notice 998 says that the server's day or the
// financial day moved on, and when the notification thread has registered again (notices of
// the time in between are lost). A renewal that fails (the server did not answer, or refused)
// leaves the session as it was and is owed: it is made before the program's next request,
// whatever window sends it (clientnet/session_upkeep.h), or the program would be refused
// "时间戳已过期，请重新登录！" on every request until it was restarted. An owed renewal made
// that way runs the program's hook and then reaches the windows as 998 (posted, after the
// request that set it off), so that what they show follows the day it brought. While the
// server still does not answer, the request that the renewal was to precede is not sent: it
// comes back at once with the renewal's failure, one time-out for both.
#pragma once

#include <functional>
#include <optional>

#include "clientnet/net_result.h"
#include "clientnet/session_upkeep.h"
#include "clientnet/ui/client_session.h"

namespace velk::clientui {

// What an owed renewal made before a request posts, for the windows to hear as 998 (no
// notice of the server has a negative code).
inline constexpr int kNoticeSessionRenewed = -2;

class SessionRenewal : public clientnet::SessionUpkeep {
 public:
  // Keeps `session` renewed on the constructing thread (the user-interface thread);
  // `onRenewed` runs after each renewal that succeeded.
  SessionRenewal(ClientSession& session, std::function<void(ClientSession&)> onRenewed);

  // Renews now: true when the session took the answer; false leaves it as it was, owed.
  bool Renew();

  std::optional<clientnet::_NET_RESULT> BeforeRequest(int requestNo, clientnet::_NETSERVICE_PARA& outgoing) override;

 private:
  clientnet::_NET_RESULT RenewNow();
  // A record of this session: the same server, user and timestamp.
  bool OfThisSession(const clientnet::_NETSERVICE_PARA& para) const;

  ClientSession& m_session;
  std::function<void(ClientSession&)> m_onRenewed;
  bool m_owed = false;
};

}  // namespace velk::clientui
