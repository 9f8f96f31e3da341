// The transaction routine; the exchange is described in net_transact.h.
//
// Where the routine is stricter than a plain reading of the exchange, it is so that no peer
// can hang or break a client: the answer header is read until all 40 bytes are in (TCP may
// cut it anywhere), an answer header whose status or length is not a number is a failed
// answer rather than a silent success, and the body is collected piece by piece up to a
// fixed ceiling, so a lying length costs no memory. Each step (the challenge, the header
// sent, each body piece sent, the answer header, each answer-body piece) must be complete
// within one time-out: a peer that trickles a byte now and then cannot stretch a step that
// the user-interface thread waits for.
#include "clientnet/net_transact.h"

#include <arpa/inet.h>

#include <algorithm>

#include "clientnet/net_result.h"
#include "clientnet/server_address.h"
#include "platform/clock/clock.h"
#include "platform/net/socket.h"
#include "platform/text/field.h"
#include "wire/request_header.h"

namespace velk::clientnet {
namespace {

// What a failed transaction hands back: the message in a zero-filled block of 40 bytes (cut
// at a character boundary, like every text field) and status -1 stamped with `when`.
wire::_ANSWER_HEADER Fail(const char* message, const clock::DateTime& when, std::vector<char>& answerBody) {
  constexpr int size = 40;
  answerBody.assign(size, 0);
  text::FieldWriter(answerBody).Text(0, size, message);
  wire::_ANSWER_HEADER header;
  wire::MakeAnswerHeader(header, -1, when, size);
  return header;
}

// Seconds of the connection record as the milliseconds of one wait; a negative time-out
// would mean waiting for ever, so it counts as none.
int WaitMs(int timeoutSeconds) {
  constexpr int kMaxSeconds = 24 * 3600;
  return std::clamp(timeoutSeconds, 0, kMaxSeconds) * 1000;
}

// The server address is four decimal numbers separated by dots; anything else (a host
// name would need a lookup that no time-out bounds) cannot name the server.
bool IsDottedAddress(std::string_view address) { return IsServerAddress(address); }

bool IsStatusText(const wire::_ANSWER_HEADER& header) {
  std::string s = text::FieldReader(header.Status, sizeof header.Status).Raw(0, sizeof header.Status);
  if (!s.empty() && s.front() == '-') s.erase(0, 1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each piece has the whole time-out to itself.
net::IoStatus SendInPieces(net::Socket& sock, const std::vector<char>& body, int waitMs) {
  for (std::size_t sent = 0; sent < body.size();) {
    const std::size_t piece = std::min(body.size() - sent, wire::kPieceSize);
    net::IoStatus st = sock.SendAll(body.data() + sent, piece, waitMs);
    if (st != net::IoStatus::Ok) return st;
    sent += piece;
  }
  return net::IoStatus::Ok;
}

net::IoStatus ReceiveBody(net::Socket& sock, long long length, int waitMs, std::vector<char>& out) {
  constexpr std::size_t kFirstReserve = 1024 * 1024;
  out.clear();
  out.reserve(std::min<std::size_t>(static_cast<std::size_t>(length), kFirstReserve));
  char piece[wire::kPieceSize];
  while (out.size() < static_cast<std::size_t>(length)) {
    const std::size_t want = std::min(static_cast<std::size_t>(length) - out.size(), sizeof piece);
    net::IoStatus st = sock.RecvAll(piece, want, waitMs);
    if (st != net::IoStatus::Ok) return st;
    out.insert(out.end(), piece, piece + want);
  }
  return net::IoStatus::Ok;
}

}  // namespace

wire::_ANSWER_HEADER NetTransact(std::string_view address, int port, int timeoutSeconds, std::string_view identity,
                                 char kind, std::string_view version, std::string_view userName,
                                 std::string_view password, std::string_view timestamp, std::string_view code,
                                 int requestNumber, const std::vector<char>& body, std::vector<char>& answerBody) {
  NetFailure failure = NetFailure::kNone;
  return NetTransact(address, port, timeoutSeconds, identity, kind, version, userName, password, timestamp, code,
                     requestNumber, body, answerBody, failure);
}

wire::_ANSWER_HEADER NetTransact(std::string_view address, int port, int timeoutSeconds, std::string_view identity,
                                 char kind, std::string_view version, std::string_view userName,
                                 std::string_view password, std::string_view timestamp, std::string_view code,
                                 int requestNumber, const std::vector<char>& body, std::vector<char>& answerBody,
                                 NetFailure& failure) {
  const clock::DateTime started = clock::Now();
  failure = NetFailure::kUnsent;
  const int waitMs = WaitMs(timeoutSeconds);
  answerBody.clear();

  net::Socket sock;
  if (!IsDottedAddress(address) || port <= 0 || port > 65535 ||
      net::Socket::Connect(std::string(address), static_cast<std::uint16_t>(port), waitMs, sock) != net::IoStatus::Ok) {
    return Fail(MSG_CONNECT_FAILED, started, answerBody);
  }

  unsigned char challenge = 0;
  if (sock.RecvAll(&challenge, 1, waitMs) != net::IoStatus::Ok) {
    return Fail(MSG_NO_RESPONSE, started, answerBody);
  }

  wire::RequestHeaderFields fields;
  fields.identity = std::string(identity);
  fields.clientKind = kind;
  fields.version = std::string(version);
  fields.userName = std::string(userName);
  fields.password = std::string(password);
  fields.timestamp = std::string(timestamp);
  fields.dataSet = std::string(code.substr(0, 4));
  fields.requestNo = requestNumber;
  fields.bodyLength = static_cast<long long>(body.size());
  wire::_REQUEST_HEADER header = wire::MakeRequestHeader(fields, challenge);
  wire::ScrambleRequestHeader(reinterpret_cast<unsigned char*>(&header));
  if (sock.SendAll(&header, sizeof header, waitMs) != net::IoStatus::Ok ||
      SendInPieces(sock, body, waitMs) != net::IoStatus::Ok) {
    return Fail(MSG_SEND_FAILED, started, answerBody);
  }

  failure = NetFailure::kUnanswered;
  wire::_ANSWER_HEADER answer;
  std::size_t got = 0;
  if (const net::IoStatus st = sock.RecvAll(&answer, sizeof answer, waitMs, &got); st != net::IoStatus::Ok) {
    return Fail(st == net::IoStatus::Closed && got == 0 ? MSG_CONNECTION_CLOSED : MSG_ANSWER_TIMEOUT, started,
                answerBody);
  }
  const long long length = wire::ParseAnswerHeader(answer).bodyLength;
  if (!IsStatusText(answer) || length < 0 || length > kMaxAnswerBodyLength) {
    return Fail(MSG_ANSWER_TIMEOUT, started, answerBody);
  }
  if (length > 0 && ReceiveBody(sock, length, waitMs, answerBody) != net::IoStatus::Ok) {
    // The server's own time stands in the header that did arrive.
    clock::DateTime stamped = AnswerTime(answer);
    return Fail(MSG_ANSWER_TIMEOUT, stamped.year > 0 ? stamped : started, answerBody);
  }
  failure = NetFailure::kNone;
  return answer;
}

}  // namespace velk::clientnet
