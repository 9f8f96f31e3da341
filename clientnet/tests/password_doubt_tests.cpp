// A password change in doubt against the real server core, in-process: which refusal sends a
// request again with the new password, and what the program's record and the user are told.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "clientnet/fin_year_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/password_doubt.h"
#include "scripted_server.h"
#include "server/testing/test_server.h"
#include "wire/status.h"

namespace velk::clientnet {
namespace {

// Every request was refused "密码不正确！" for the rest of the run once a password change was
// lost in an outage and the server held the new password: the doubt sends a request that the
// server refuses for the old password once more with the new one, and only such a request.
TEST(PasswordDoubtTest, ARequestRefusedTheOldPasswordIsSentOnceWithTheNewOne) {
  struct Case {
    const char* name;
    const char* serverHolds;  // the server's password when the request goes out
    const char* signedWith;   // the request's password
    int status;               // below 0: refused
    const char* message;
    const char* recordSignsWith;  // afterwards
    bool said;                    // kNewPasswordHoldsText
    bool stillInDoubt;
  };
  const Case cases[] = {
      {"the new password holds", "new", "old", 1, "", "new", true, false},
      {"neither holds", "third", "old", wire::RESULT_BAD_PASSWORD, kNeitherPasswordHoldsText, "old", false, false},
      {"the old password still holds", "old", "old", 1, "", "old", false, true},
      {"another password typed", "new", "typo", wire::RESULT_BAD_PASSWORD, wire::MSG_BAD_PASSWORD, "old", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    velk::testing::TestServer server;
    _NETSERVICE_PARA record = scripted::LoopbackPara(server.requestPort(), 10);
    record.ClientKind = '4';  // the opening-accounts client signs in before the accounts are established
    SetParaText(record.UserName, server.userName);
    SetParaText(record.Password, server.password);
    SetTimestamp(record, server.timestamp);
    ASSERT_GE(RequestChangePassword(record, "old").status, 0);
    SetParaText(record.Password, "old");
    if (std::string(c.serverHolds) != "old") {
      ASSERT_GE(RequestChangePassword(record, c.serverHolds).status, 0);
    }

    std::vector<std::string> said;
    PasswordDoubt doubt(record, [&](const char* text) { said.emplace_back(text); });
    doubt.Begin(record, "new");
    _NETSERVICE_PARA outgoing = record;
    SetParaText(outgoing.Password, c.signedWith);
    const _NET_RESULT r = RequestLogin(outgoing, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(r.status < 0 ? r.status : 1, c.status) << r.message;
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(ParaText(record.Password), c.recordSignsWith);
    EXPECT_EQ(said, c.said ? std::vector<std::string>{kNewPasswordHoldsText} : std::vector<std::string>{});
    EXPECT_EQ(doubt.InDoubt(), c.stillInDoubt);
  }
}

// A server that fails (a data access error) may fail before it checks the password: the
// request sent again with the new password was taken as proof that the new one held, and the
// program signed with it from then on whichever the server held. The change stays in doubt,
// the record keeps the old password and the failure is what the request answers.
TEST(PasswordDoubtTest, AServerFailureOnTheRequestSentAgainLeavesTheChangeInDoubt) {
  std::atomic<int> served{0};
  scripted::ScriptedServer server([&](net::Socket& s, scripted::ScriptedServer& srv) {
    if (!scripted::ScriptedServer::SendChallenge(s) || !srv.ReadRequest(s)) return;
    const std::vector<char> answer =
        served++ == 0 ? scripted::AnswerBytes(wire::RESULT_BAD_PASSWORD, scripted::GbkMessage(wire::MSG_BAD_PASSWORD))
                      : scripted::AnswerBytes(wire::RESULT_DATA_ACCESS_ERROR, scripted::GbkMessage("数据库忙"));
    s.SendAll(answer.data(), answer.size(), 5000);
  });
  _NETSERVICE_PARA record = scripted::LoopbackPara(server.port(), 5);
  SetParaText(record.Password, "old");
  std::vector<std::string> said;
  PasswordDoubt doubt(record, [&](const char* text) { said.emplace_back(text); });
  doubt.Begin(record, "new");
  std::vector<_YEAR_ITEM> years;
  const _NET_RESULT r = RequestYearList(record, &years);
  EXPECT_EQ(served, 2);
  EXPECT_EQ(r.status, wire::RESULT_DATA_ACCESS_ERROR);
  EXPECT_EQ(ParaText(record.Password), "old");
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(doubt.InDoubt());
}

}  // namespace
}  // namespace velk::clientnet
