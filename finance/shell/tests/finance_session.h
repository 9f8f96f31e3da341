// The finance client's session for dialogs tested without the frame: the connection record
// and dates a login as `session`'s user would have filled.
#pragma once

#include <algorithm>
#include <cstring>

#include "clientnet/net_service_para.h"
#include "clientnet/ui/client_startup.h"
#include "finance/shell/fin_session.h"
#include "server/testing/server_session.h"

namespace velk::finance {

inline clientui::ClientSession SessionOf(const velk::testing::ServerSession& s) {
  clientui::ClientSession cs;
  clientnet::SetServerAddress(cs.para, "127.0.0.1");
  cs.para.RequestPort = s.requestPort();
  cs.para.TimeOut = 10;
  cs.para.ClientKind = '5';
  clientnet::SetParaText(cs.para.Identity, "Quorvel");
  clientnet::SetParaText(cs.para.Version, "0.40");
  cs.para.MemberId = s.memberId();
  cs.para.MemberStyle = 32;
  clientnet::SetParaText(cs.para.UserName, s.userName());
  clientnet::SetParaText(cs.para.Password, s.password());
  std::memcpy(cs.para.Timestamp, s.timestamp().data(), std::min(s.timestamp().size(), sizeof cs.para.Timestamp));
  cs.sysDate = s.systemDate();
  cs.finDate = s.finDate();
  return cs;
}

}  // namespace velk::finance
