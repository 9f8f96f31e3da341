// The transaction routine against a scripted server: what goes out on the wire, and what
// every way a server can fail turns into. Each failure must come back as status -1 with
// the routine's message in a 40-byte GBK block, never as a hang, a crash or a success.
#include "clientnet/net_transact.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "clientnet/net_result.h"
#include "platform/text/field.h"
#include "scripted_server.h"
#include "wire/request_header.h"

namespace velk::clientnet {
namespace {

using scripted::AnswerBytes;
using scripted::AnswerHeaderBytes;
using scripted::CapturedRequest;
using scripted::Script;
using scripted::ScriptedServer;

struct Transaction {
  wire::AnswerHeaderFields header;
  _NET_RESULT result;
  std::vector<char> body;
};

// One transaction as the finance client sends it, with a one-second time-out.
Transaction Transact(std::uint16_t port, int requestNo = 90241, const std::vector<char>& body = {},
                     std::string_view code = "") {
  Transaction t;
  const wire::_ANSWER_HEADER h = NetTransact("127.0.0.1", port, 1, "ABCDEF", '5', "0.40", "张三", "口令pw",
                                             "2024050612345678", code, requestNo, body, t.body);
  t.header = wire::ParseAnswerHeader(h);
  t.result = ResultOf(h, t.body);
  return t;
}

// What a local failure must look like to the request functions: status -1 and the message
// in a zero-filled 40-byte block, which they read like a server's message.
void ExpectLocalFailure(const Transaction& t, const char* message) {
  EXPECT_EQ(t.header.status, -1);
  EXPECT_EQ(t.header.bodyLength, 40);
  ASSERT_EQ(t.body.size(), 40u);
  EXPECT_EQ(t.body.back(), 0);
  EXPECT_EQ(t.result.message, message);
}

// A client that cannot reach the server must say so, not wait or crash.
TEST(NetTransactTest, NoServerListeningGivesCannotConnect) {
  std::uint16_t port;
  {
    net::Listener gone;
    ASSERT_TRUE(gone.Listen(0, "127.0.0.1"));
    port = gone.port();
  }
  ExpectLocalFailure(Transact(port), MSG_CONNECT_FAILED);
}

// A server address that is not four dotted numbers names no server; it must not turn into
// a name lookup that no time-out bounds.
TEST(NetTransactTest, AddressThatIsNotDottedDecimalGivesCannotConnect) {
  std::vector<char> body;
  const wire::_ANSWER_HEADER h =
      NetTransact("no-such-host.invalid", 6666, 1, "", '5', "", "u", "p", "", "", 90241, {}, body);
  EXPECT_EQ(wire::ParseAnswerHeader(h).status, -1);
  EXPECT_EQ(ResultOf(h, body).message, MSG_CONNECT_FAILED);
}

struct FailureCase {
  const char* name;
  Script script;
  const char* message;
};

// Every way a peer can break off an exchange gives the message of the step it broke at.
TEST(NetTransactTest, EachBrokenExchangeGivesItsStepsMessage) {
  const std::vector<char> headerOnly = AnswerHeaderBytes("3", "100");
  const FailureCase cases[] = {
      {"hangs up before the challenge", [](net::Socket&, ScriptedServer&) {}, MSG_NO_RESPONSE},
      {"stays silent instead of the challenge",
       [](net::Socket& s, ScriptedServer&) { ScriptedServer::WaitForClientToClose(s); }, MSG_NO_RESPONSE},
      {"refuses the header and hangs up",
       [](net::Socket& s, ScriptedServer& srv) {
         ScriptedServer::SendChallenge(s);
         srv.ReadRequest(s);
       },
       MSG_CONNECTION_CLOSED},
      {"stays silent after the request",
       [](net::Socket& s, ScriptedServer& srv) {
         ScriptedServer::SendChallenge(s);
         srv.ReadRequest(s);
         ScriptedServer::WaitForClientToClose(s);
       },
       MSG_ANSWER_TIMEOUT},
      {"sends half an answer header",
       scripted::AnsweringBytes(std::vector<char>(headerOnly.begin(), headerOnly.begin() + 20)), MSG_ANSWER_TIMEOUT},
      {"sends a garbage answer header", scripted::AnsweringBytes(std::vector<char>(40, '#')), MSG_ANSWER_TIMEOUT},
      {"sends a status that is not a number", scripted::AnsweringBytes(AnswerHeaderBytes("ok", "0")),
       MSG_ANSWER_TIMEOUT},
      {"announces a negative length", scripted::AnsweringBytes(AnswerHeaderBytes("0", "-5")), MSG_ANSWER_TIMEOUT},
      {"announces a length beyond any answer", scripted::AnsweringBytes(AnswerHeaderBytes("1", "9999999999")),
       MSG_ANSWER_TIMEOUT},
      {"announces a huge length and sends a few bytes", scripted::AnsweringBytes([] {
         std::vector<char> a = AnswerHeaderBytes("1", "200000000");
         a.insert(a.end(), 10, 'x');
         return a;
       }()),
       MSG_ANSWER_TIMEOUT},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.script);
    ExpectLocalFailure(Transact(server.port()), c.message);
  }
}

// A body that ends early is a failure; the answer then carries the server's own time,
// read from the header that did arrive.
TEST(NetTransactTest, BodyCutShortFailsWithTheServersTime) {
  std::vector<char> answer = AnswerBytes(2, std::vector<char>(100, 'r'));
  answer.resize(answer.size() - 30);
  ScriptedServer server(scripted::AnsweringBytes(answer));
  const Transaction t = Transact(server.port());
  ExpectLocalFailure(t, MSG_ANSWER_TIMEOUT);
  EXPECT_EQ(t.header.dateTime, scripted::kServerTime);
}

// Answers one request with `answer`, one byte every 100 ms, until the client hangs up.
Script Trickling(const std::vector<char>& answer) {
  return [answer](net::Socket& s, ScriptedServer& srv) {
    if (!ScriptedServer::SendChallenge(s) || !srv.ReadRequest(s)) return;
    for (char byte : answer) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (s.SendAll(&byte, 1, 1000) != net::IoStatus::Ok) return;
    }
  };
}

// The user-interface thread waits for every request: a peer that trickles its answer, each
// byte well inside the time-out, must not hold it for many time-outs. The answer header and
// each piece of the body must be complete within one time-out (1 s here, against 4 s and
// 10 s of trickling).
TEST(NetTransactTest, AnAnswerTrickledOverMoreThanTheTimeOutIsAbandoned) {
  const std::vector<char> header = AnswerHeaderBytes("1", "100");
  const struct {
    const char* name;
    Script script;
  } cases[] = {
      {"answer header", Trickling(header)},
      {"answer body",
       [header](net::Socket& s, ScriptedServer& srv) {
         if (!ScriptedServer::SendChallenge(s) || !srv.ReadRequest(s)) return;
         s.SendAll(header.data(), header.size(), 1000);
         for (int i = 0; i < 100; ++i) {
           std::this_thread::sleep_for(std::chrono::milliseconds(100));
           if (s.SendAll("r", 1, 1000) != net::IoStatus::Ok) return;
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.script);
    ExpectLocalFailure(Transact(server.port()), MSG_ANSWER_TIMEOUT);
  }
}

// A server that takes the connection but never reads the request must not block the send
// for ever: a body far larger than the socket buffers fails within the time-out.
TEST(NetTransactTest, ASendThatThePeerNeverTakesFailsWithinTheTimeOut) {
  std::atomic<bool> clientDone{false};
  ScriptedServer server([&clientDone](net::Socket& s, ScriptedServer&) {
    ScriptedServer::SendChallenge(s);
    for (int i = 0; i < 1000 && !clientDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  const std::vector<char> body(32 * 1024 * 1024, 'b');
  const Transaction t = Transact(server.port(), 50501, body);
  clientDone = true;
  ExpectLocalFailure(t, MSG_SEND_FAILED);
}

// TCP may deliver the answer header and the body in any number of pieces; a reader that
// took the first piece for the whole would fail healthy answers on a slow network.
TEST(NetTransactTest, AnswerDeliveredInSmallPiecesIsReadWhole) {
  std::vector<char> body(1000);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  const std::vector<char> answer = AnswerBytes(7, body);
  ScriptedServer server([&answer](net::Socket& s, ScriptedServer& srv) {
    ScriptedServer::SendChallenge(s);
    srv.ReadRequest(s);
    ScriptedServer::SendInPieces(s, answer, 7);
  });
  const Transaction t = Transact(server.port());
  EXPECT_EQ(t.header.status, 7);
  EXPECT_EQ(t.body, body);
  EXPECT_EQ(t.header.dateTime, scripted::kServerTime);
}

// The server accepts a header only when it unscrambles to the check byte of its challenge;
// every field must land at its offset.
TEST(NetTransactTest, RequestHeaderCarriesEveryFieldAndPassesTheCheck) {
  ScriptedServer server(scripted::Answering(0));
  const std::vector<char> body = {'1', '2', '3'};
  Transact(server.port(), 50142, body, "CUR");
  const CapturedRequest r = server.lastRequest();
  EXPECT_TRUE(r.checked);
  EXPECT_EQ(r.requestNo(), 50142);
  EXPECT_EQ(r.bodyLengthText(), "3");
  EXPECT_EQ(r.body, body);
  EXPECT_EQ(wire::FieldText(r.header.Identity, sizeof r.header.Identity), "ABCDEF");
  EXPECT_EQ(r.header.ClientKind, '5');
  EXPECT_EQ(wire::FieldText(r.header.Version, sizeof r.header.Version), "0.40");
  EXPECT_EQ(wire::FieldText(r.header.UserName, sizeof r.header.UserName), "张三");
  EXPECT_EQ(wire::FieldText(r.header.Password, sizeof r.header.Password), "口令pw");
  EXPECT_EQ(wire::FieldBytes(r.header.Timestamp, sizeof r.header.Timestamp), "2024050612345678");
}

// The data-set code selects the database: "CUR" and a year travel as their bytes, an
// empty code as four zero bytes, and nothing longer than four bytes reaches the field.
TEST(NetTransactTest, DataSetCodeTravelsAsFourBytes) {
  const struct {
    std::string_view code;
    std::string wire;
  } cases[] = {{"CUR", std::string("CUR\0\0", 5)},
               {"", std::string(5, '\0')},
               {"2023", std::string("2023\0", 5)},
               {"202345", std::string("2023\0", 5)}};
  ScriptedServer server(scripted::Answering(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code));
    Transact(server.port(), 90241, {}, c.code);
    EXPECT_EQ(server.lastRequest().dataSet(), c.wire);
  }
}

// A request without a body announces length 0 and sends nothing after the header; bodies
// above one piece arrive whole.
TEST(NetTransactTest, BodiesOfEverySizeArriveExactly) {
  ScriptedServer server([](net::Socket& s, ScriptedServer& srv) {
    ScriptedServer::SendChallenge(s);
    srv.ReadRequest(s, /*watchForExtraBytes=*/true);
    const std::vector<char> answer = AnswerBytes(0);
    s.SendAll(answer.data(), answer.size(), 5000);
  });
  for (std::size_t size : {std::size_t{0}, wire::kPieceSize, wire::kPieceSize + 1, 3 * wire::kPieceSize + 17}) {
    SCOPED_TRACE(size);
    std::vector<char> body(size);
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 31 % 251);
    EXPECT_EQ(Transact(server.port(), 50501, body).header.status, 0);
    const CapturedRequest r = server.lastRequest();
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.bodyLengthText(), std::to_string(size));
    EXPECT_EQ(r.body, body);
    EXPECT_FALSE(r.bytesAfterBody);
  }
}

// A failure the server reports is a normal answer: its status and its GBK message pass
// through unchanged.
TEST(NetTransactTest, ServerFailureComesBackWithItsMessage) {
  ScriptedServer server(scripted::Answering(-4, scripted::GbkMessage("密码不正确！")));
  const Transaction t = Transact(server.port());
  EXPECT_EQ(t.result.status, -4);
  EXPECT_EQ(t.result.message, "密码不正确！");
  EXPECT_EQ(t.result.time.year, 2024);
  EXPECT_EQ(t.result.time.second, 9);
}

}  // namespace
}  // namespace velk::clientnet
