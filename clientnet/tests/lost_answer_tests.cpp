// What a request reports when the network lets it down, through CallServer against a
// scripted server: whether the request reached the server (so that a save whose answer was
// lost is not called failed), and how a refresh round stops sending once the server has
// stopped answering.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "clientnet/net_transact.h"
#include "clientnet/refresh_round.h"
#include "clientnet/request_call.h"
#include "scripted_server.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::clientnet {
namespace {

using scripted::LoopbackPara;
using scripted::Script;
using scripted::ScriptedServer;

// Reads the request and falls silent: the server has it, its answer never comes.
void SilentAfterTheRequest(net::Socket& s, ScriptedServer& srv) {
  if (!ScriptedServer::SendChallenge(s) || !srv.ReadRequest(s)) return;
  ScriptedServer::WaitForClientToClose(s);
}

// Reads the request and closes the connection without a word, as a server does that cannot
// tell whether its commit holds.
void ClosedAfterTheRequest(net::Socket& s, ScriptedServer& srv) {
  if (ScriptedServer::SendChallenge(s)) srv.ReadRequest(s);
}

// Accepts and says nothing, not even the challenge, as a hung server does.
void SilentFromTheStart(net::Socket& s, ScriptedServer&) { ScriptedServer::WaitForClientToClose(s); }

_NET_RESULT Call(std::uint16_t port, int requestNo) {
  return CallServer(LoopbackPara(port, 1), "", requestNo, std::vector<char>(8, '0')).result;
}

// A bill saved by tessaro and a voucher posted by quorvel were shown as failed when their
// answers did not come back, and saving again stored them twice: a request that changes
// data and went out whole must say that it may have been stored. A request that only reads,
// or one that never reached the server, keeps the routine's own text. A connection closed
// with no answer at all was said as a time-out at once: it is said as closed, and a save
// through it may have been stored all the same.
TEST(LostAnswerTest, ARequestThatChangesDataAndLostItsAnswerMayHaveBeenStored) {
  struct Case {
    const char* name;
    Script script;
    int requestNo;
    const char* message;
    NetFailure failure;
  };
  const Case cases[] = {
      {"a bill saved", SilentAfterTheRequest, wire::REQ_BILL_MAKE, kAnswerLostText, NetFailure::kUnanswered},
      {"a voucher posted", SilentAfterTheRequest, wire::REQ_VOUCHER_SAVE, kAnswerLostText, NetFailure::kUnanswered},
      {"a list read", SilentAfterTheRequest, wire::REQ_BILL_LIST, MSG_ANSWER_TIMEOUT, NetFailure::kUnanswered},
      {"a bill saved, the connection closed", ClosedAfterTheRequest, wire::REQ_BILL_MAKE, kClosedAnswerLostText,
       NetFailure::kUnanswered},
      {"a list read, the connection closed", ClosedAfterTheRequest, wire::REQ_BILL_LIST, MSG_CONNECTION_CLOSED,
       NetFailure::kUnanswered},
      {"a save that never got its challenge", SilentFromTheStart, wire::REQ_BILL_MAKE, MSG_NO_RESPONSE,
       NetFailure::kUnsent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.script);
    const _NET_RESULT r = Call(server.port(), c.requestNo);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(AnswerLost(r), c.failure == NetFailure::kUnanswered);
  }
  ScriptedServer refusing(
      scripted::Answering(wire::RESULT_STALE_TIMESTAMP, scripted::GbkMessage("时间戳已过期，请重新登录！")));
  const _NET_RESULT refused = Call(refusing.port(), wire::REQ_BILL_MAKE);
  EXPECT_EQ(refused.message, "时间戳已过期，请重新登录！");
  EXPECT_FALSE(IsNetworkFailure(refused));
}

// A hung server froze dravel for 80 s: one notice set off eight requests, each waiting out
// its time-out. Inside a round only the first request goes to the silent server; the others
// fail with its text at once. A server's refusal is no reason to stop, and after the round
// every request is sent again.
TEST(LostAnswerTest, ARoundSendsNothingMoreOnceTheServerStoppedAnswering) {
  std::atomic<int> connections{0};
  ScriptedServer silent([&connections](net::Socket& s, ScriptedServer& srv) {
    ++connections;
    SilentFromTheStart(s, srv);
  });
  {
    RefreshRound round;
    for (int i = 0; i < 4; ++i) {
      const _NET_RESULT r = Call(silent.port(), wire::REQ_BILL_PENDING_LIST);
      EXPECT_EQ(r.message, MSG_NO_RESPONSE);
      EXPECT_EQ(r.failure, NetFailure::kUnsent);
      RefreshRound inner;  // a window's own round inside the notice's is part of it
      EXPECT_EQ(Call(silent.port(), wire::REQ_BILL_LIST).message, MSG_NO_RESPONSE);
    }
    EXPECT_EQ(connections, 1);
  }
  EXPECT_EQ(Call(silent.port(), wire::REQ_BILL_LIST).message, MSG_NO_RESPONSE);
  EXPECT_EQ(connections, 2);

  std::atomic<int> refusals{0};
  ScriptedServer refusing([&refusals](net::Socket& s, ScriptedServer& srv) {
    ++refusals;
    scripted::Answering(wire::RESULT_STALE_TIMESTAMP)(s, srv);
  });
  RefreshRound round;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Call(refusing.port(), wire::REQ_BILL_LIST).status, wire::RESULT_STALE_TIMESTAMP);
  EXPECT_EQ(refusals, 3);
}

// A notice delivered while an earlier refresh waits in its failure's box is a round of its
// own: it sends again, a window's round inside it joins it, and the waiting round keeps its
// failure once it is over.
TEST(LostAnswerTest, ARoundOfItsOwnSendsAgainAndTheWaitingRoundKeepsItsFailure) {
  std::atomic<int> connections{0};
  ScriptedServer silent([&connections](net::Socket& s, ScriptedServer& srv) {
    ++connections;
    SilentFromTheStart(s, srv);
  });
  RefreshRound waiting;
  EXPECT_EQ(Call(silent.port(), wire::REQ_BILL_LIST).failure, NetFailure::kUnsent);
  EXPECT_EQ(connections, 1);
  {
    RefreshRound own(RefreshRound::kOwn);
    EXPECT_EQ(Call(silent.port(), wire::REQ_BILL_LIST).failure, NetFailure::kUnsent);
    EXPECT_EQ(connections, 2);
    RefreshRound inner;
    EXPECT_EQ(Call(silent.port(), wire::REQ_BILL_PENDING_LIST).message, MSG_NO_RESPONSE);
    EXPECT_EQ(connections, 2);
  }
  EXPECT_EQ(Call(silent.port(), wire::REQ_BILL_LIST).message, MSG_NO_RESPONSE);
  EXPECT_EQ(connections, 2);
}

}  // namespace
}  // namespace velk::clientnet
