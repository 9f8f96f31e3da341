// The notification channel's loop. One thread owns every socket of the channel: the
// listener, the connections still owing their answer (each with its own deadline) and the
// registered ones. Other threads only queue notice codes and signal a WakeEvent that
// wakes the loop. The loop never blocks on a peer: reads and sends never wait, and the
// wait's deadline is the nearer of the next heartbeat and the nearest answer deadline.
// Each round of the loop sends the notices queued since the last round (and a heartbeat
// when due) to every client as one piece.
#include "server/core/notify_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/clock/clock.h"
#include "platform/net/peer_backlog.h"
#include "server/core/loop_failure.h"
#include "wire/notify_messages.h"

namespace velk::server {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kSendBufferBytes = 64 * 1024;  // some 16,000 messages

std::uint8_t NextChallengeByte() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint8_t>(generator() & 0xFF);
}

// How long the listener rests after an accept failed (out of file descriptors).
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// Connections accepted in one round, between reads of the answers that have arrived.
constexpr int kAcceptsPerRound = 64;

}  // namespace

NotifyServer::NotifyServer(NotifyOptions options) : m_options(options) {}

NotifyServer::~NotifyServer() { Stop(); }

bool NotifyServer::Start(std::uint16_t port, const std::string& address, std::string* error) {
  if (m_running) return true;
  if (!m_wake.valid()) {
    if (error) *error = "cannot make the notification channel's wake-up descriptor";
    return false;
  }
  if (!m_listener.Listen(port, address, 16)) {
    if (error) *error = "cannot listen on notification port " + std::to_string(port);
    return false;
  }
  m_wake.Drain();
  m_port = m_listener.port();
  m_stopping = false;
  m_running = true;
  m_thread = std::thread([this] { Loop(); });
  return true;
}

void NotifyServer::Stop() {
  if (!m_running) return;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_stopping = true;
    m_wake.Signal();
  }
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> lock(m_queueMutex);
  m_running = false;
  m_queue.clear();
}

void NotifyServer::PostNotice(int code) {
  std::lock_guard<std::mutex> lock(m_queueMutex);
  if (!m_running || m_stopping) return;
  m_queue.push_back(code);
  m_wake.Signal();
}

std::vector<NotifyClient> NotifyServer::Clients() const {
  std::lock_guard<std::mutex> lock(m_clientsMutex);
  return m_clients;
}

void NotifyServer::Loop() {
  std::string failure;
  try {
    failure = RunRounds();
  } catch (...) {
    failure = CurrentExceptionText();
  }
  if (!failure.empty()) EndForFailedLoop("the notification loop", failure);
  m_pending.clear();
  m_registered.clear();
  m_listener.Close();
  PublishClients();
}

// Returns once stopped, or what failed.
std::string NotifyServer::RunRounds() {
  auto nextBeat = SteadyClock::now() + m_options.heartbeatInterval;
  net::Poller poller;
  while (!m_stopping) {
    poller.Clear();
    const std::size_t wake = poller.Add(m_wake.fd(), true);
    const bool accepting = SteadyClock::now() >= m_acceptResume;
    const std::size_t listener = poller.Add(m_listener.fd(), accepting);
    const std::size_t firstPending = poller.size();
    for (const Pending& p : m_pending) poller.Add(p.sock.fd(), true);
    net::Deadline until = NextWake(nextBeat);
    if (!accepting) until = until.Sooner(net::Deadline::At(m_acceptResume));
    if (poller.Wait(until) == net::IoStatus::Error) return std::string("poll: ") + std::strerror(errno);
    if (m_stopping) break;
    if (poller.Ready(wake)) m_wake.Drain();
    ReadAnswers(poller, firstPending);  // before accepting, so the indexes still match
    if (poller.Ready(listener)) AcceptWaiting();
    ExpireAnswers();
    std::string round = TakeQueuedNotices();
    if (SteadyClock::now() >= nextBeat) {
      round += wire::kHeartbeat;
      nextBeat = SteadyClock::now() + m_options.heartbeatInterval;
    }
    if (!round.empty()) Broadcast(round);
  }
  return {};
}

// The next heartbeat or the nearest answer deadline, whichever comes first.
net::Deadline NotifyServer::NextWake(SteadyClock::time_point nextBeat) const {
  SteadyClock::time_point soonest = nextBeat;
  for (const Pending& p : m_pending) soonest = std::min(soonest, p.deadline);
  return net::Deadline::At(soonest);
}

std::size_t NotifyServer::Share() const { return ShareOf(m_options.maxClients, m_options.maxClientsPerPeer); }

void NotifyServer::AcceptWaiting() {
  for (int accepted = 0; accepted < kAcceptsPerRound; ++accepted) {
    net::Socket sock;
    const net::IoStatus status = m_listener.Accept(0, sock);
    if (status == net::IoStatus::Error) m_acceptResume = SteadyClock::now() + kAcceptPause;
    if (status != net::IoStatus::Ok) return;
    const std::string address = sock.PeerAddress();
    MakeRoomToChallenge(address);
    Challenge(std::move(sock), address);
  }
}

// When the address holds its share of those answering, its own that has waited longest
// gives way; when as many are answering as the channel admits, the one that has waited
// longest of the address with the most waiting does. Its answer is read first: one that
// has arrived still registers.
void NotifyServer::MakeRoomToChallenge(const std::string& address) {
  const std::size_t cap = std::max<std::size_t>(1, m_options.maxClients);
  for (;;) {
    const PeerShares::Peer* own = m_pendingPeers.Find(address);
    const bool atShare = own != nullptr && own->held >= Share();
    if (!atShare && m_pending.size() < cap) return;
    auto givesWay = m_pending.begin();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
      const PeerShares::Peer* peer = it->place.peer();
      if (atShare ? peer == own : peer->held > givesWay->place.peer()->held) givesWay = it;
      if (atShare && peer == own) break;
    }
    if (ReadAnswer(*givesWay) == Answer::Registered) PublishClients();
    m_pending.erase(givesWay);
  }
}

void NotifyServer::Challenge(net::Socket sock, const std::string& address) {
  // Notices come in bursts of 4-byte messages: let them share segments (Nagle) instead of
  // costing a packet and a buffer slot each.
  const int off = 0;
  ::setsockopt(sock.fd(), IPPROTO_TCP, TCP_NODELAY, &off, sizeof off);
  // A fixed send buffer (no autotuning to megabytes): a client this far behind is not
  // reading any more and is dropped instead of holding the server's memory.
  ::setsockopt(sock.fd(), SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
  const std::uint8_t b1 = NextChallengeByte(), b2 = NextChallengeByte(), b3 = NextChallengeByte();
  const char challenge[wire::kNotifyMessageSize] = {wire::kChallengeTag, static_cast<char>(b1), static_cast<char>(b2),
                                                    static_cast<char>(b3)};
  if (sock.SendNow(challenge, sizeof challenge) != static_cast<long>(sizeof challenge)) return;
  Pending p;
  p.who = {address, sock.PeerPort()};
  p.sock = std::move(sock);
  p.place = m_pendingPeers.Take(address);
  p.expected = wire::RegistrationAnswer(b1, b2, b3);
  p.deadline = SteadyClock::now() + m_options.answerDeadline;
  m_pending.push_back(std::move(p));
}

void NotifyServer::ReadAnswers(const net::Poller& poller, std::size_t firstPending) {
  bool registered = false;
  std::vector<Pending> waiting;
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    Pending& p = m_pending[i];
    const Answer answer = poller.Ready(firstPending + i) ? ReadAnswer(p) : Answer::NotYet;
    if (answer == Answer::NotYet) waiting.push_back(std::move(p));
    registered = registered || answer == Answer::Registered;
    // Otherwise p's socket closes (or went to the registered) when m_pending is replaced.
  }
  m_pending = std::move(waiting);
  if (registered) PublishClients();
}

// One read of what has arrived: the whole answer or nothing. An answer sent in pieces is
// refused like a wrong one.
NotifyServer::Answer NotifyServer::ReadAnswer(Pending& p) {
  char answer[wire::kRegistrationAnswerSize];
  std::size_t got = 0;
  const net::IoStatus st = p.sock.RecvSome(answer, sizeof answer, 0, got);
  if (st == net::IoStatus::Timeout) return Answer::NotYet;
  const bool right = st == net::IoStatus::Ok && got == sizeof answer &&
                     p.expected.compare(0, sizeof answer, answer, sizeof answer) == 0;
  return right && Admit(p) ? Answer::Registered : Answer::Refused;
}

// Registers a client that answered right, when there is room or a client that is not
// reading gives way; false when every client that could give way reads its notices, or the
// greeting cannot be handed to the kernel whole.
bool NotifyServer::Admit(Pending& p) {
  const PeerShares::Peer* own = m_registeredPeers.Find(p.who.address);
  const bool atShare = own != nullptr && own->held >= Share();
  auto givesWay = m_registered.end();
  if (atShare || m_registered.size() >= std::max<std::size_t>(1, m_options.maxClients)) {
    givesWay = NotReading(atShare ? own : nullptr);
    if (givesWay == m_registered.end()) return false;
  }
  if (!Greet(p.sock)) return false;
  if (givesWay != m_registered.end()) m_registered.erase(givesWay);
  m_registered.push_back({std::move(p.sock), m_registeredPeers.Take(p.who.address), p.who});
  return true;
}

// The greeting of the day, when it is that day; false when the kernel did not take it whole.
bool NotifyServer::Greet(net::Socket& sock) const {
  if (m_greetingDay.empty() || clock::FormatDate(clock::Now()) != m_greetingDay) return true;
  const std::string message = wire::NoticeMessage(m_greetingCode);
  return sock.SendNow(message.data(), message.size()) == static_cast<long>(message.size());
}

// Of the registered clients (of one address, or of all), the one that is not reading
// (its window has no room for what waits for it) and is furthest behind; the end when
// every one reads. Only the longest-registered are asked, a few system calls each: a
// registration costs the same with thousands of clients, and a peer that stopped reading
// long ago has drifted to the front.
std::vector<NotifyServer::Registered>::iterator NotifyServer::NotReading(const PeerShares::Peer* only) {
  constexpr std::size_t kAsked = 256;
  auto chosen = m_registered.end();
  long furthest = 0;
  std::size_t asked = 0;
  for (auto it = m_registered.begin(); it != m_registered.end() && asked < kAsked; ++it) {
    if (only != nullptr && it->place.peer() != only) continue;
    ++asked;
    const long behind = net::HeldBackByPeer(it->sock);
    if (behind > furthest) {
      furthest = behind;
      chosen = it;
    }
  }
  return chosen;
}

void NotifyServer::ExpireAnswers() {
  const auto now = SteadyClock::now();
  std::erase_if(m_pending, [now](const Pending& p) { return p.deadline <= now; });
}

// The messages of every notice queued since the last round, in posting order.
std::string NotifyServer::TakeQueuedNotices() {
  std::deque<int> codes;
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    codes.swap(m_queue);
  }
  std::string messages;
  for (int code : codes) messages += wire::NoticeMessage(code);
  return messages;
}

// One send per client and round: the kernel takes the whole round or the client is dropped,
// so a client never gets half a message followed by the next one.
void NotifyServer::Broadcast(const std::string& messages) {
  const std::size_t before = m_registered.size();
  std::erase_if(m_registered, [&messages](Registered& r) {
    return r.sock.SendNow(messages.data(), messages.size()) != static_cast<long>(messages.size());
  });
  if (m_registered.size() != before) PublishClients();
  if (m_sentSink) {
    std::vector<std::string> addresses;
    addresses.reserve(m_registered.size());
    for (const Registered& r : m_registered) addresses.push_back(r.who.address);
    m_sentSink(addresses);
  }
}

void NotifyServer::PublishClients() {
  std::vector<NotifyClient> clients;
  clients.reserve(m_registered.size());
  for (const Registered& r : m_registered) clients.push_back(r.who);
  std::lock_guard<std::mutex> lock(m_clientsMutex);
  m_clients = std::move(clients);
}

}  // namespace velk::server
