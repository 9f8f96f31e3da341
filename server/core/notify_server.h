// The notification channel, server side: clients keep one TCP connection open to the
// notification port (6668 by default) so that the server can tell them when shared data
// have changed. The messages (wire/notify_messages.h): the challenge once, the client's
// answer within 5 s in one piece, a heartbeat every 5 s and a message per notice.
//
// A wrong, short, split or late answer closes the connection without a word. Nothing is
// read from a registered connection. Every notice goes to every registered client in the
// order it was posted; a client whose messages cannot be handed to the kernel at once (gone,
// or so far behind that its send buffer is full) is dropped, the others carry on.
//
// At most options.maxClients clients are registered, and as many again may be answering
// their challenge; of each, one peer address holds options.maxClientsPerPeer at most. No
// peer may shut the others out, nor push out a client that reads its notices:
// - a new connection of an address that holds its share of those answering takes the place
//   of that address's own that has waited longest; one that comes when as many are
//   answering takes the place of the one that has waited longest of the address with the
//   most waiting (its answer, if it has arrived, is read first);
// - a new registration beyond its address's share, or when as many are registered, takes
//   the place of a client that is not reading (notices wait for it that its window has no
//   room for; the one furthest behind; of its own address when it is the share that is
//   full), and is refused (closed) when every client reads. A client that has only just
//   answered has proved nothing: it never pushes out one that takes its notices. A client
//   whose place was taken reconnects as after any lost channel.
//
// Everything runs on one poll-loop thread of the channel's own, with non-blocking sockets:
// a peer that never answers costs a slot until its deadline and delays nothing else, and
// PostNotice only queues the code and wakes the loop, so the poster (a request's thread,
// the clock step, a settlement) never waits for the network.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/poller.h"
#include "platform/net/socket.h"
#include "platform/net/wake_event.h"
#include "server/core/peer_shares.h"

namespace velk::server {

struct NotifyOptions {
  std::chrono::milliseconds heartbeatInterval{5000};
  std::chrono::milliseconds answerDeadline{5000};
  std::size_t maxClients = 256;       // registered at once; as many again answering
  std::size_t maxClientsPerPeer = 0;  // of each, held by one peer address; 0: half
};

struct NotifyClient {
  std::string address;  // dotted IPv4 text, as the client list shows it
  std::uint16_t port = 0;
};

class NotifyServer {
 public:
  explicit NotifyServer(NotifyOptions options = {});
  ~NotifyServer();
  NotifyServer(const NotifyServer&) = delete;
  NotifyServer& operator=(const NotifyServer&) = delete;

  // Listens and starts the loop; port 0 picks a free port.
  bool Start(std::uint16_t port, const std::string& address = "0.0.0.0", std::string* error = nullptr);
  // Closes the listener and every connection; returns once the loop has ended (at once:
  // the loop never waits on a peer).
  void Stop();
  std::uint16_t port() const { return m_port; }

  // Any thread; returns at once. Codes reach the clients in the order of these calls.
  void PostNotice(int code);

  // Every client that registers while the clock's date is `day` ("YYYY-MM-DD") gets `code`
  // right after its registration, before the notices posted later. Set before Start.
  void GreetRegistrationsOn(const std::string& day, int code) {
    m_greetingDay = day;
    m_greetingCode = code;
  }

  // The registered clients now, in registration order.
  std::vector<NotifyClient> Clients() const;
  // After every heartbeat and every push, on the channel's thread: the addresses of the
  // clients still registered, in registration order (what the window's client list shows).
  // Must not block; set before Start.
  void SetSentSink(std::function<void(const std::vector<std::string>& addresses)> sink) {
    m_sentSink = std::move(sink);
  }

 private:
  struct Pending {
    net::Socket sock;
    PeerShares::Place place;
    NotifyClient who;
    std::string expected;
    std::chrono::steady_clock::time_point deadline;
  };
  struct Registered {
    net::Socket sock;
    PeerShares::Place place;
    NotifyClient who;
  };
  enum class Answer { NotYet, Registered, Refused };

  void Loop();
  std::string RunRounds();
  net::Deadline NextWake(std::chrono::steady_clock::time_point nextBeat) const;
  std::size_t Share() const;
  void AcceptWaiting();
  void MakeRoomToChallenge(const std::string& address);
  void Challenge(net::Socket sock, const std::string& address);
  void ReadAnswers(const net::Poller& poller, std::size_t firstPending);
  Answer ReadAnswer(Pending& p);
  bool Admit(Pending& p);
  bool Greet(net::Socket& sock) const;
  std::vector<Registered>::iterator NotReading(const PeerShares::Peer* only);
  void ExpireAnswers();
  std::string TakeQueuedNotices();
  void Broadcast(const std::string& messages);
  void PublishClients();

  NotifyOptions m_options;
  std::string m_greetingDay;  // empty: no greeting
  int m_greetingCode = 0;
  net::Listener m_listener;
  std::uint16_t m_port = 0;
  net::WakeEvent m_wake;
  std::thread m_thread;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_running{false};

  std::mutex m_queueMutex;  // guards m_queue
  std::deque<int> m_queue;

  // Touched only by the loop thread.
  // While accepting fails (no file descriptors left) the listener is left alone until
  // this time: it stays readable, and polling it again at once would spin.
  std::chrono::steady_clock::time_point m_acceptResume{};
  PeerShares m_pendingPeers;             // before the connections, whose places give back
  PeerShares m_registeredPeers;          // into them
  std::vector<Pending> m_pending;        // in order of connection
  std::vector<Registered> m_registered;  // in order of registration

  mutable std::mutex m_clientsMutex;  // guards m_clients, the loop's published copy
  std::vector<NotifyClient> m_clients;
  std::function<void(const std::vector<std::string>&)> m_sentSink;
};

}  // namespace velk::server
