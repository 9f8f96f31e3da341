// The session's renewal; see session_renewal.h.
#include "clientnet/ui/session_renewal.h"

#include <algorithm>
#include <iterator>

#include "clientnet/login_requests.h"
#include "platform/ui/notice_event.h"
#include "wire/requests.h"

namespace velk::clientui {
namespace {

// Compares all width bytes of the fixed fields, including any after the terminator, so fields that
// differ only past the terminator count as different.
bool SameField(const char* a, const char* b, std::size_t width) { return std::equal(a, a + width, b); }

}  // namespace

SessionRenewal::SessionRenewal(ClientSession& session, std::function<void(ClientSession&)> onRenewed)
    : m_session(session), m_onRenewed(std::move(onRenewed)) {}

clientnet::_NET_RESULT SessionRenewal::RenewNow() {
  // SignIn fills the session's record and dates. A status of zero or below leaves the renewal
  // owed, so the next request of this session tries again.
  const clientnet::_NET_RESULT r = clientnet::SignIn(m_session.para, &m_session.sysDate, &m_session.finDate);
  m_owed = r.status <= 0;
  // The callback runs only on success and only when one was given.
  if (!m_owed && m_onRenewed) m_onRenewed(m_session);
  return r;
}

// Only a positive status counts as renewed.
bool SessionRenewal::Renew() { return RenewNow().status > 0; }

bool SessionRenewal::OfThisSession(const clientnet::_NETSERVICE_PARA& para) const {
  const clientnet::_NETSERVICE_PARA& own = m_session.para;
  // A request signed with another record (another server, port, user or timestamp) is not this
  // session's, so it is not renewed here.
  return para.RequestPort == own.RequestPort &&
         SameField(para.ServerAddress, own.ServerAddress, sizeof own.ServerAddress) &&
         SameField(para.UserName, own.UserName, sizeof own.UserName) &&
         SameField(para.Timestamp, own.Timestamp, sizeof own.Timestamp);
}

std::optional<clientnet::_NET_RESULT> SessionRenewal::BeforeRequest(int requestNo,
                                                                    clientnet::_NETSERVICE_PARA& outgoing) {
  // The login needs no timestamp, and the renewal is one.
  if (!m_owed || requestNo == wire::REQ_LOGIN || !OfThisSession(outgoing)) return std::nullopt;
  clientnet::_NET_RESULT renewal = RenewNow();
  if (renewal.status > 0) {
    // The outgoing record may be a copy taken before the renewal, so it gets the fresh timestamp
    // before it is sent.
    std::copy(std::begin(m_session.para.Timestamp), std::end(m_session.para.Timestamp), outgoing.Timestamp);
    ui::PostNotice(kNoticeSessionRenewed);
    return std::nullopt;
  }
  // A refusal lets the request go: the server says what is wrong with the session.
  if (!clientnet::IsNetworkFailure(renewal)) return std::nullopt;
  // Only a network failure stops the request: the renewal's result comes back in its place, marked
  // as never sent.
  renewal.failure = clientnet::NetFailure::kUnsent;  // this request never went out
  return renewal;
}

}  // namespace velk::clientui
