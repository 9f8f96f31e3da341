// What a client meets when the network or the server lets it down after it has sent its
// request, for tests: a loopback stand-in for the server's request port that passes every
// request connection through to the real server byte for byte, except that
//   - the answers of the request numbers it is told to hold back are read from the server
//     (the server has carried the request out and committed it) and never passed on: the
//     client waits out its time-out, as when an answer is lost on the way back; told to
//     close them, it closes the client's connection instead, as a server does that cannot
//     tell whether its commit holds (the client fails at once, with no answer);
//   - the requests of the numbers it is told to drop are read from the client and never
//     passed on (the server never carries them out): the client waits out its time-out just
//     the same, as when a request is lost on the way there;
//   - while frozen it accepts connections and says nothing, not even the challenge, as a
//     hung server (a stopped process) does; told to freeze once it has held an answer back,
//     it does so from that answer on (an outage: the answer lost, then the server gone quiet
//     while the client looks for the outcome), until it is thawed with Freeze(false);
//   - while closing it accepts connections and closes them at once, before the challenge,
//     as a port that resets does: the client fails without waiting;
//   - the requests of the numbers it is told to refuse are read from the client and answered
//     by the proxy itself, as the server answers a refusal: status -7 and kRefusalText (the
//     server never sees them); told to refuse the next one of a number, it refuses that one
//     alone, whatever else it does with the number, and those after it go on as told (a
//     refused request, then the one the client sends after it lost).
// Connections are served one at a time, as a client program sends its requests. It counts
// the requests of each number it reads, for tests that pin how often a client asks.
//
//   HoldingProxy proxy(server.requestPort());
//   proxy.HoldAnswersOf({wire::REQ_BILL_MAKE});
//   session.para.RequestPort = proxy.port();
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/socket.h"

namespace velk::testing {

class HoldingProxy {
 public:
  explicit HoldingProxy(std::uint16_t serverPort);
  ~HoldingProxy();
  HoldingProxy(const HoldingProxy&) = delete;
  HoldingProxy& operator=(const HoldingProxy&) = delete;

  static constexpr const char* kRefusalText = "测试：服务器拒绝了此请求！";

  std::uint16_t port() const { return m_listener.port(); }
  void HoldAnswersOf(std::set<int> requestNumbers);
  void DropRequestsOf(std::set<int> requestNumbers);
  void RefuseRequestsOf(std::set<int> requestNumbers);
  void RefuseNextOf(int requestNo);
  void Freeze(bool frozen) { m_frozen = frozen; }
  void FreezeOnceHeld(bool freezing) { m_freezeOnceHeld = freezing; }
  void CloseHeld(bool closing) { m_closeHeld = closing; }
  void CloseAtOnce(bool closing) { m_closing = closing; }

  int Connections() const { return m_connections; }  // accepted so far
  int HeldAnswers() const { return m_held; }         // answers read from the server, not passed on
  int Requests(int requestNo) const;                 // headers of that number read so far
  // The bodies of that number passed on to the server so far, in order: what a program asked.
  std::vector<std::string> Bodies(int requestNo) const;
  // Connections the client closed while waiting for what the proxy held back or, frozen, never
  // said: each a request the client has given up on, its failure in the client's hands.
  int GivenUp() const { return m_givenUp; }

 private:
  void Serve();
  void PassThrough(net::Socket& client);
  bool Holds(int requestNo);
  bool Drops(int requestNo);
  bool Refuses(int requestNo);
  bool RefusesOnce(int requestNo);  // the next one's refusal, taken
  // Keeps the connection open, saying nothing, until the client gives up (or the proxy ends).
  void WaitForClientToClose(net::Socket& client);

  std::uint16_t m_serverPort;
  net::Listener m_listener;
  mutable std::mutex m_mutex;
  std::set<int> m_holding;
  std::set<int> m_dropping;
  std::set<int> m_refusing;
  std::set<int> m_refusingNext;
  std::map<int, int> m_requests;                     // request number -> headers read
  std::map<int, std::vector<std::string>> m_bodies;  // request number -> bodies passed on
  std::atomic<bool> m_frozen{false};
  std::atomic<bool> m_freezeOnceHeld{false};
  std::atomic<bool> m_closeHeld{false};
  std::atomic<bool> m_closing{false};
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  std::atomic<int> m_held{0};
  std::atomic<int> m_givenUp{0};
  std::thread m_thread;
};

// The two ways the request port fails a program without an answer, for a test run against
// each: silent (a hung server: each request waits out its time-out) and closing each
// connection at once (a port that resets).
struct FailingPort {
  const char* name;
  void (HoldingProxy::*fail)(bool);
};
inline constexpr FailingPort kFailingPorts[] = {{"Silent", &HoldingProxy::Freeze},
                                                {"ClosingAtOnce", &HoldingProxy::CloseAtOnce}};
inline void PrintTo(const FailingPort& port, std::ostream* os) { *os << port.name; }

}  // namespace velk::testing
