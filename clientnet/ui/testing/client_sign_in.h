// A client signed in to a running server the way its login leaves it, for tests that need a
// client's session without its login dialog: the connection record of the given client kind
// filled (address, port, user, member, notify port, timestamp) and both dates.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "clientnet/fin_year_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/net_service_para.h"
#include "clientnet/ui/client_startup.h"

namespace velk::clientui::testing {

// The login 91001 of a client of that kind ('2' the bill client, '3' the warehouse client)
// against the loopback port; a refused login fails the test.
inline ClientSession SignInClient(std::uint16_t port, const std::string& user, const std::string& password, char kind) {
  ClientSession s;
  clientnet::_NETSERVICE_PARA& p = s.para;
  clientnet::SetServerAddress(p, "127.0.0.1");
  p.RequestPort = port;
  p.TimeOut = 10;
  p.ClientKind = kind;
  clientnet::SetParaText(p.Version, "0.40");
  clientnet::SetParaText(p.UserName, user);
  clientnet::SetParaText(p.Password, password);
  const clientnet::_NET_RESULT r = clientnet::SignIn(p, &s.sysDate, &s.finDate);
  EXPECT_EQ(r.status, 1) << r.message;
  return s;
}

// The next financial day (99998) as a finance client of that user advances it, another
// client's "下一财务日" to every program that runs: the server posts 998.
inline clientnet::_NET_RESULT AdvanceFinancialDay(std::uint16_t port, const std::string& user,
                                                  const std::string& password) {
  ClientSession accountant = SignInClient(port, user, password, '5');
  std::string sysDate, finDate, timestamp;
  return clientnet::RequestNextFinDay(accountant.para, accountant.para.MemberId, &sysDate, &finDate, &timestamp);
}

}  // namespace velk::clientui::testing
