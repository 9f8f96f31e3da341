// What the warehouse client's tests share: the warehouse client signed in to a running server
// (as its login leaves it: the connection record of client kind '3' and both dates), and a
// bill client's session beside it for what the bill maker does meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "clientnet/login_requests.h"
#include "clientnet/net_service_para.h"
#include "clientnet/ui/client_startup.h"

namespace velk::warehouse::testing {

// The login 91001 of a client of that kind against the loopback port; a refused login fails
// the test.
inline clientui::ClientSession SignInClient(std::uint16_t port, const std::string& user, const std::string& password,
                                            char kind = '3') {
  clientui::ClientSession s;
  clientnet::_NETSERVICE_PARA& p = s.para;
  clientnet::SetServerAddress(p, "127.0.0.1");
  p.RequestPort = port;
  p.TimeOut = 10;
  p.ClientKind = kind;
  clientnet::SetParaText(p.Version, "0.40");
  clientnet::SetParaText(p.UserName, user);
  clientnet::SetParaText(p.Password, password);
  std::string timestamp;
  int memberId = 0, notifyPort = 0;
  std::uint8_t style = 0;
  const clientnet::_NET_RESULT r =
      clientnet::RequestLogin(p, &s.sysDate, &s.finDate, &timestamp, &memberId, &style, &notifyPort);
  EXPECT_EQ(r.status, 1) << r.message;
  p.MemberId = memberId;
  p.MemberStyle = style;
  p.NotifyPort = notifyPort;
  std::copy_n(timestamp.begin(), std::min(timestamp.size(), sizeof p.Timestamp), p.Timestamp);
  return s;
}

}  // namespace velk::warehouse::testing
