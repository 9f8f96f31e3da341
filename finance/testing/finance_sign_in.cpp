// See finance_sign_in.h.
#include "finance/testing/finance_sign_in.h"

#include <gtest/gtest.h>

#include <string>

#include "clientnet/login_requests.h"
#include "server/testing/established_server.h"

namespace velk::finance::testing {

// Starts from an empty connection record and fills every field a login needs. It signs in on
// loopback against the given ports and returns the session even when the sign-in is refused, so
// the test can go on reporting.
clientui::ClientSession SignInFinanceClient(std::uint16_t requestPort, std::uint16_t notifyPort) {
  clientui::ClientSession session;
  clientnet::_NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  clientnet::SetServerAddress(para, "127.0.0.1");
  para.RequestPort = requestPort;
  para.NotifyPort = notifyPort;
  para.TimeOut = 10;
  clientnet::SetParaText(para.Identity, "Quorvel");
  para.ClientKind = '5';
  clientnet::SetParaText(para.Version, "0.40");
  clientnet::SetParaText(para.UserName, velk::testing::kAdministrator);
  clientnet::SetParaText(para.Password, velk::testing::kAdministratorPassword);
  // SignIn writes the server's dates straight into the session through these pointers; the record
  // goes in as filled above.
  const clientnet::_NET_RESULT r = clientnet::SignIn(para, &session.sysDate, &session.finDate);
  // Any status other than 1 fails the test with the server's message, but the function still
  // returns.
  EXPECT_EQ(r.status, 1) << r.message;
  // The record is stored only after the call, so the session carries the same fields it signed in
  // with.
  session.para = para;
  return session;
}

}  // namespace velk::finance::testing
