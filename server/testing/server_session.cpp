// See server_session.h.
#include "server/testing/server_session.h"

#include <cstddef>

#include "platform/text/field.h"
#include "wire/record_field.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk::testing {

ServerSession::ServerSession(std::uint16_t requestPort, std::string userName, std::string password, char clientKind)
    : port_(requestPort), userName_(std::move(userName)), password_(std::move(password)), clientKind_(clientKind) {}

int ServerSession::Login() {
  using A = wire::_LOGIN_ANSWER;
  const RawAnswer a = Request(wire::REQ_LOGIN);
  // With no whole answer, the status is RESULT_SYSTEM_ERROR and lastMessage names the port that
  // was asked.
  if (!a.ok) {
    lastMessage_ = "no whole answer from port " + std::to_string(port_);
    return wire::RESULT_SYSTEM_ERROR;
  }
  // Cleared on success, so an earlier login's error is not read as this one's.
  lastMessage_ = a.status == 1 ? "" : a.Message();
  // A status-1 answer shorter than _LOGIN_ANSWER fails as a system error, and the previous
  // timestamp, dates and ids stay as they were. Any other status is returned unchanged.
  if (a.status != 1 || a.body.size() < sizeof(A)) return a.status == 1 ? wire::RESULT_SYSTEM_ERROR : a.status;
  const text::FieldReader r(a.body);
  auto text = [&](wire::FieldRef f) { return r.Text(f.offset, f.width); };
  systemDate_ = text(VELK_FIELD(A, SystemDate));
  finDate_ = text(VELK_FIELD(A, AccDate));
  // The timestamp is kept as raw bytes, which Header copies into every later request.
  timestamp_ = r.Raw(offsetof(A, Timestamp), sizeof(A::Timestamp));
  memberId_ = static_cast<int>(r.Int(offsetof(A, MemberId), sizeof(A::MemberId)));
  notifyPort_ = static_cast<int>(r.Int(offsetof(A, NotifyPort), sizeof(A::NotifyPort)));
  return 1;
}

wire::RequestHeaderFields ServerSession::Header(int requestNo, std::size_t bodyLength,
                                                const std::string& dataSet) const {
  wire::RequestHeaderFields f = ClientHeader(requestNo, userName_, password_, clientKind_);
  // Empty until a Login succeeds.
  f.timestamp = timestamp_;
  f.dataSet = dataSet;
  f.bodyLength = static_cast<long long>(bodyLength);
  return f;
}

RawAnswer ServerSession::Request(int requestNo, const std::vector<char>& body, const std::string& dataSet) const {
  // The header's bodyLength always matches the body sent with it.
  return RawRequest(port_, Header(requestNo, body.size(), dataSet), body);
}

}  // namespace velk::testing
