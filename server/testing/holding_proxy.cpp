// The request stand-in that holds answers back; see holding_proxy.h.
#include "server/testing/holding_proxy.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/text/gbk.h"
#include "wire/answer_header.h"
#include "wire/request_header.h"

namespace velk::testing {
namespace {

// A receive or send that runs past this ends the handling of that connection, and Serve goes back
// to accepting.
constexpr int kStepMs = 5000;  // each relay step; the server under test answers at once
// Accept and WaitForClientToClose wake at this rate to look at m_stop, so the destructor's join
// waits about this long, or until a relay step in progress ends.
constexpr int kPollMs = 50;    // how often a wait looks whether the proxy ends
// Passed to BodyLengthOf as the largest body allowed; a header it rejects (a negative result) ends
// the connection before any body is read.
constexpr long long kMaxBody = 256LL * 1024 * 1024;

// Reads exactly size bytes from one side and writes them all to the other, keeping them in copy
// when asked. A size of 0 moves nothing and succeeds, leaving copy empty. A failed or timed-out
// step returns false, and the caller then returns, letting both sockets close.
bool Relay(net::Socket& from, net::Socket& to, std::size_t size, std::vector<char>* copy = nullptr) {
  std::vector<char> bytes(size);
  if (size > 0 && from.RecvAll(bytes.data(), size, kStepMs) != net::IoStatus::Ok) return false;
  if (size > 0 && to.SendAll(bytes.data(), size, kStepMs) != net::IoStatus::Ok) return false;
  if (copy) *copy = std::move(bytes);
  return true;
}

}  // namespace

// Listens on loopback on a port the system picks (0), so port() is known only once construction is
// done; the serving thread starts last, after the listener is open.
HoldingProxy::HoldingProxy(std::uint16_t serverPort) : m_serverPort(serverPort) {
  if (!m_listener.Listen(0, "127.0.0.1")) throw std::runtime_error("holding proxy cannot listen");
  m_thread = std::thread([this] { Serve(); });
}

// Serve sees m_stop within one poll interval, or once a relay step in progress ends, and only then
// does the join return.
HoldingProxy::~HoldingProxy() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void HoldingProxy::HoldAnswersOf(std::set<int> requestNumbers) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_holding = std::move(requestNumbers);
}

void HoldingProxy::DropRequestsOf(std::set<int> requestNumbers) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_dropping = std::move(requestNumbers);
}

void HoldingProxy::RefuseRequestsOf(std::set<int> requestNumbers) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_refusing = std::move(requestNumbers);
}

// Adds to the marked numbers rather than replacing them; marking a number twice before its next
// request still refuses only one, since the set holds it once.
void HoldingProxy::RefuseNextOf(int requestNo) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_refusingNext.insert(requestNo);
}

int HoldingProxy::Requests(int requestNo) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_requests.find(requestNo);
  return found == m_requests.end() ? 0 : found->second;
}

std::vector<std::string> HoldingProxy::Bodies(int requestNo) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_bodies.find(requestNo);
  return found == m_bodies.end() ? std::vector<std::string>{} : found->second;
}

bool HoldingProxy::Holds(int requestNo) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_holding.count(requestNo) > 0;
}

bool HoldingProxy::Drops(int requestNo) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dropping.count(requestNo) > 0;
}

bool HoldingProxy::Refuses(int requestNo) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_refusing.count(requestNo) > 0;
}

// Erasing tests and takes the mark in one step under the lock, so only one request can use it up.
bool HoldingProxy::RefusesOnce(int requestNo) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_refusingNext.erase(requestNo) > 0;
}

// Connections are handled one at a time: a second client waits in the listen queue until the
// current one is finished. The flags are read for each connection, so a change takes effect from
// the next one accepted.
void HoldingProxy::Serve() {
  while (!m_stop) {
    net::Socket client;
    if (m_listener.Accept(kPollMs, client) != net::IoStatus::Ok) continue;
    // Counted before the closing and frozen checks, so those connections show in Connections()
    // too.
    ++m_connections;
    if (m_closing) continue;  // the client's socket closes here
    // Frozen, the proxy never connects to the server, so the client does not get even the
    // challenge.
    if (m_frozen) {
      WaitForClientToClose(client);
    } else {
      PassThrough(client);
    }
  }
}

// challenge (server to client), header and body (client to server), then the answer back
// unless its request number is held. A dropped request's header and body go nowhere: the
// server, which gets nothing past its challenge, drops the connection when it closes.
void HoldingProxy::PassThrough(net::Socket& client) {
  net::Socket server;
  // When the server cannot be reached, the client's socket closes with nothing said.
  if (net::Socket::Connect("127.0.0.1", m_serverPort, kStepMs, server) != net::IoStatus::Ok) return;
  std::vector<char> header(sizeof(wire::_REQUEST_HEADER));
  // One byte is relayed from server to client (the challenge). The header is then read in full and
  // kept scrambled, so the server later gets exactly the bytes the client sent.
  if (!Relay(server, client, 1) || client.RecvAll(header.data(), header.size(), kStepMs) != net::IoStatus::Ok) return;
  wire::_REQUEST_HEADER plain;
  std::copy(header.begin(), header.end(), reinterpret_cast<char*>(&plain));
  wire::UnscrambleRequestHeader(reinterpret_cast<unsigned char*>(&plain));
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted on the header alone, before the body length is checked, so a request that is later
    // dropped, refused or cut short still counts.
    ++m_requests[wire::RequestNumberOf(plain)];
  }
  const long long bodyLength = wire::BodyLengthOf(plain, kMaxBody);
  if (bodyLength < 0) return;
  // Taken before Drops is asked, so a number that is both dropped and marked for refusal has its
  // next request refused, not dropped.
  const bool refusedOnce = RefusesOnce(wire::RequestNumberOf(plain));
  if (!refusedOnce && Drops(wire::RequestNumberOf(plain))) {
    // The body is read so that the client's send completes, and then it is thrown away.
    std::vector<char> body(static_cast<std::size_t>(bodyLength));
    if (!body.empty() && client.RecvAll(body.data(), body.size(), kStepMs) != net::IoStatus::Ok) return;
    // Closing here leaves the server with nothing past its challenge.
    server.Close();
    WaitForClientToClose(client);
    return;
  }
  if (refusedOnce || Refuses(wire::RequestNumberOf(plain))) {
    std::vector<char> body(static_cast<std::size_t>(bodyLength));
    if (!body.empty() && client.RecvAll(body.data(), body.size(), kStepMs) != net::IoStatus::Ok) return;
    server.Close();
    // The text is sent in GBK with its closing NUL counted in the length given to the header: for
    // n GBK bytes the header says n + 1.
    std::string text = text::Utf8ToGbk(kRefusalText);
    text.push_back('\0');
    wire::_ANSWER_HEADER refusal;
    wire::MakeAnswerHeader(refusal, -7, clock::Now(), static_cast<int>(text.size()));
    if (client.SendAll(&refusal, sizeof refusal, kStepMs) == net::IoStatus::Ok)
      client.SendAll(text.data(), text.size(), kStepMs);
    return;
  }
  std::vector<char> passed;
  if (server.SendAll(header.data(), header.size(), kStepMs) != net::IoStatus::Ok ||
      !Relay(client, server, static_cast<std::size_t>(bodyLength), &passed))
    return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded only once the whole body has reached the server, so Bodies lists what the server
    // received.
    m_bodies[wire::RequestNumberOf(plain)].emplace_back(passed.begin(), passed.end());
  }

  wire::_ANSWER_HEADER answer;
  if (server.RecvAll(&answer, sizeof answer, kStepMs) != net::IoStatus::Ok) return;
  // A length of zero or less means no answer body is read.
  const long long answerLength = wire::ParseAnswerHeader(answer).bodyLength;
  std::vector<char> body(answerLength > 0 ? static_cast<std::size_t>(answerLength) : 0);
  if (!body.empty() && server.RecvAll(body.data(), body.size(), kStepMs) != net::IoStatus::Ok) return;
  // Asked only after the whole answer has been read from the server, so a held request has been
  // carried out.
  if (Holds(wire::RequestNumberOf(plain))) {
    ++m_held;
    // Set before any waiting, so the connections accepted after this one are met frozen.
    if (m_freezeOnceHeld) m_frozen = true;
    // With CloseHeld the return closes the client's socket at once; otherwise the socket stays
    // open until the client gives up.
    if (!m_closeHeld) WaitForClientToClose(client);
    return;  // the client's socket closes here
  }
  if (client.SendAll(&answer, sizeof answer, kStepMs) != net::IoStatus::Ok) return;
  if (!body.empty()) client.SendAll(body.data(), body.size(), kStepMs);
}

// Bytes the client sends are read and thrown away, and a timeout just loops. Only a close or an
// error ends the wait and counts as given up; m_stop ends it without counting.
void HoldingProxy::WaitForClientToClose(net::Socket& client) {
  char byte;
  while (!m_stop) {
    std::size_t got = 0;
    const net::IoStatus st = client.RecvSome(&byte, 1, kPollMs, got);
    if (st == net::IoStatus::Closed || st == net::IoStatus::Error) {
      ++m_givenUp;
      return;
    }
  }
}

}  // namespace velk::testing
