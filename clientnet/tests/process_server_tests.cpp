// The built kestrune as users run it, a separate process on a data folder of its own, with
// the login and establishing a client sends: what is built into the program (the settings
// file, the administration commands, the stop signal) is tested nowhere else end to end.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "clientnet/login_requests.h"
#include "scripted_server.h"
#include "server/testing/kestrune_process.h"

namespace velk::clientnet {
namespace {

struct Signed {
  _NET_RESULT result;
  std::string finDate;
  int memberId = 0;
  int notifyPort = 0;
};

// RequestLogin as a client of the kind fills it in its login dialog.
Signed LoginAs(std::uint16_t port, const std::string& user, const std::string& password, char kind) {
  _NETSERVICE_PARA para = scripted::LoopbackPara(port, 10);
  para.ClientKind = kind;
  SetParaText(para.UserName, user);
  SetParaText(para.Password, password);
  std::memset(para.Timestamp, 0, sizeof para.Timestamp);
  Signed s;
  std::string systemDate, timestamp;
  std::uint8_t style = 0;
  s.result = RequestLogin(para, &systemDate, &s.finDate, &timestamp, &s.memberId, &style, &s.notifyPort);
  return s;
}

// A fresh machine: the administrator made at the console, the opening-accounts client in
// first, the accounts established, the finance client let in; then a restart on the same
// folder must keep the login and the established books (a server that forgot either would
// send every user back to the opening-accounts client).
TEST(ProcessServerTest, AFreshServerIsBroughtIntoUseAndKeepsItAcrossARestart) {
  velk::testing::KestruneProcess server;
  ASSERT_TRUE(server.AddAdministrator("张三", "口令pw")) << server.lastError();
  ASSERT_TRUE(server.Start()) << server.lastError() << server.Output();

  const Signed opening = LoginAs(server.requestPort(), "张三", "口令pw", '4');
  ASSERT_EQ(opening.result.status, 1) << opening.result.message;
  EXPECT_GT(opening.memberId, 0);
  EXPECT_EQ(opening.notifyPort, server.notifyPort());
  const Signed early = LoginAs(server.requestPort(), "张三", "口令pw", '5');
  EXPECT_EQ(early.result.status, -1);
  EXPECT_EQ(early.result.message, "系统还没有财务建帐，不能登录！");
  EXPECT_EQ(LoginAs(server.requestPort(), "张三", "wrong", '4').result.message, "密码不正确！");

  ASSERT_TRUE(server.EstablishAccounts("张三", "口令pw")) << server.lastError();
  const Signed finance = LoginAs(server.requestPort(), "张三", "口令pw", '5');
  ASSERT_EQ(finance.result.status, 1) << finance.result.message;
  EXPECT_EQ(finance.finDate.size(), 10u);

  EXPECT_EQ(server.Stop(), 0) << server.Output();
  EXPECT_NE(server.Output().find("kestrune: 服务已停止"), std::string::npos) << server.Output();

  const std::uint16_t port = server.requestPort();
  ASSERT_TRUE(server.Start()) << server.lastError() << server.Output();
  EXPECT_EQ(server.requestPort(), port);
  const Signed again = LoginAs(server.requestPort(), "张三", "口令pw", '5');
  EXPECT_EQ(again.result.status, 1) << again.result.message;
  EXPECT_EQ(again.finDate, finance.finDate);
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// The console commands refuse to work on a folder whose server runs: both would write the
// credential files.
TEST(ProcessServerTest, TheConsoleRefusesToWorkBesideARunningServer) {
  velk::testing::KestruneProcess server;
  ASSERT_TRUE(server.Start()) << server.lastError() << server.Output();
  EXPECT_FALSE(server.AddAdministrator("李四", "pw"));
  EXPECT_NE(server.lastError().find("请先停止服务器"), std::string::npos) << server.lastError();
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_TRUE(server.AddAdministrator("李四", "pw")) << server.lastError();
}

}  // namespace
}  // namespace velk::clientnet
