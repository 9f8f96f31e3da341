// One request over TCP as a client sends it: connect, read the challenge byte, send the
// scrambled header and the body in one piece, read the 40-byte answer header and the body;
// and the header fields such a client fills.
#include <cstring>

#include "platform/net/socket.h"
#include "platform/text/gbk.h"
#include "server/testing/from_address.h"
#include "server/testing/test_server.h"
#include "wire/answer_header.h"

namespace velk::testing {

namespace {

// The exchange on a connection just made: the challenge, the request, the answer.
void ExchangeOn(net::Socket& sock, const wire::RequestHeaderFields& header, const std::vector<char>& body,
                int timeoutMs, RawAnswer& into) {
  // The answer is read only when the challenge was received and the request sent in full;
  // otherwise `into` keeps ok false from the caller's Clear.
  if (SendRequestOn(sock, header, body, timeoutMs)) ReadRawAnswerInto(sock, timeoutMs, into);
}

// No answer yet; the body keeps its memory for the next.
void Clear(RawAnswer& into) {
  into.ok = false;
  into.status = 0;
  into.dateTime.clear();
  into.body.clear();
}

}  // namespace

// Takes the body up to its first NUL byte, or all of it when there is none, and converts that text
// from GBK to UTF-8.
std::string RawAnswer::Message() const {
  const std::string bytes(body.begin(), body.end());
  return text::GbkToUtf8(bytes.substr(0, bytes.find('\0')));
}

RawAnswer RawRequest(std::uint16_t port, const wire::RequestHeaderFields& header, const std::vector<char>& body,
                     int timeoutMs) {
  RawAnswer answer;
  RawRequestInto(port, header, body, timeoutMs, answer);
  return answer;
}

void RawRequestInto(std::uint16_t port, const wire::RequestHeaderFields& header, const std::vector<char>& body,
                    int timeoutMs, RawAnswer& into) {
  // Clearing first means a failed connect or exchange never leaves an earlier answer's status or
  // body in `into`.
  Clear(into);
  net::Socket sock;
  // Always connects to the loopback address, where the test server listens.
  if (net::Socket::Connect("127.0.0.1", port, timeoutMs, sock) != net::IoStatus::Ok) return;
  ExchangeOn(sock, header, body, timeoutMs, into);
}

RawAnswer RawRequestFrom(const std::string& from, std::uint16_t port, const wire::RequestHeaderFields& header,
                         const std::vector<char>& body, int timeoutMs) {
  RawAnswer answer;
  RawRequestFromInto(from, port, header, body, timeoutMs, answer);
  return answer;
}

void RawRequestFromInto(const std::string& from, std::uint16_t port, const wire::RequestHeaderFields& header,
                        const std::vector<char>& body, int timeoutMs, RawAnswer& into) {
  Clear(into);
  net::Socket sock = ConnectFrom(from, port, timeoutMs);
  // An invalid socket from ConnectFrom means no exchange, so `into` stays cleared.
  if (sock.valid()) ExchangeOn(sock, header, body, timeoutMs, into);
}

bool SendRequestOn(net::Socket& sock, const wire::RequestHeaderFields& header, const std::vector<char>& body,
                   int timeoutMs) {
  // The server sends the challenge byte first, and it goes into the header, so it must be read
  // before anything is sent.
  std::uint8_t challenge = 0;
  if (sock.RecvAll(&challenge, 1, timeoutMs) != net::IoStatus::Ok) return false;

  wire::_REQUEST_HEADER plain = wire::MakeRequestHeader(header, challenge);
  std::vector<char> out(sizeof plain);
  std::memcpy(out.data(), &plain, sizeof plain);
  // Only the header bytes are scrambled; the body is appended afterwards and sent as it is.
  wire::ScrambleRequestHeader(reinterpret_cast<unsigned char*>(out.data()));
  out.insert(out.end(), body.begin(), body.end());
  return sock.SendAll(out.data(), out.size(), timeoutMs) == net::IoStatus::Ok;
}

RawAnswer ReadRawAnswer(net::Socket& sock, int timeoutMs) {
  RawAnswer answer;
  ReadRawAnswerInto(sock, timeoutMs, answer);
  return answer;
}

void ReadRawAnswerInto(net::Socket& sock, int timeoutMs, RawAnswer& into) {
  // Status and dateTime may already be set from the header when the body read fails, but ok stays
  // false.
  into.ok = false;
  wire::_ANSWER_HEADER head;
  if (sock.RecvAll(&head, sizeof head, timeoutMs) != net::IoStatus::Ok) return;
  const wire::AnswerHeaderFields fields = wire::ParseAnswerHeader(head);
  // A negative body length in the header is rejected before it can be cast to a size.
  if (fields.bodyLength < 0) return;
  into.status = fields.status;
  into.dateTime = fields.dateTime;
  into.body.resize(static_cast<std::size_t>(fields.bodyLength));
  // With a body length of 0 nothing more is read and the answer is ok with an empty body.
  if (!into.body.empty() && sock.RecvAll(into.body.data(), into.body.size(), timeoutMs) != net::IoStatus::Ok) return;
  into.ok = true;
}

wire::RequestHeaderFields ClientHeader(int requestNo, const std::string& userName, const std::string& password,
                                       char clientKind) {
  // Only the client's fixed fields and the request number are set; dataSet and bodyLength keep
  // their defaults for the caller to fill.
  wire::RequestHeaderFields f;
  f.identity = "VELK01";
  f.clientKind = clientKind;
  f.version = "0.40";
  f.userName = userName;
  f.password = password;
  f.requestNo = requestNo;
  return f;
}

}  // namespace velk::testing
