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
#include <random>

#include "platform/net/peer_backlog.h"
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
  try {
    RunRounds();
  } catch (...) {
    // Only the sent sink or an allocation can throw here; the channel closes instead of
    // taking the server down, and the clients' reconnects are refused.
  }
  m_pending.clear();
  m_registered.clear();
  m_listener.Close();
  PublishClients();
}

void NotifyServer::RunRounds() {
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
    if (poller.Wait(until) == net::IoStatus::Error) break;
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
}

// The next heartbeat or the nearest answer deadline, whichever comes first.
net::Deadline NotifyServer::NextWake(SteadyClock::time_point nextBeat) const {
  SteadyClock::time_point soonest = nextBeat;
  for (const Pending& p : m_pending) soonest = std::min(soonest, p.deadline);
  return net::Deadline::At(soonest);
}

void NotifyServer::AcceptWaiting() {
  for (;;) {
    net::Socket sock;
    const net::IoStatus status = m_listener.Accept(0, sock);
    if (status == net::IoStatus::Error) m_acceptResume = SteadyClock::now() + kAcceptPause;
    if (status != net::IoStatus::Ok) return;
    // The one that has had longest to answer gives way (closed without a word).
    if (m_pending.size() >= std::max<std::size_t>(1, m_options.maxClients)) m_pending.erase(m_pending.begin());
    Challenge(std::move(sock));
  }
}

void NotifyServer::Challenge(net::Socket sock) {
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
  p.who = {sock.PeerAddress(), sock.PeerPort()};
  p.sock = std::move(sock);
  p.expected = wire::RegistrationAnswer(b1, b2, b3);
  p.deadline = SteadyClock::now() + m_options.answerDeadline;
  m_pending.push_back(std::move(p));
}

// One read, as soon as something arrived: the whole answer or nothing. An answer sent in
// pieces is refused like a wrong one.
void NotifyServer::ReadAnswers(const net::Poller& poller, std::size_t firstPending) {
  bool registered = false;
  std::vector<Pending> waiting;
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    Pending& p = m_pending[i];
    if (!poller.Ready(firstPending + i)) {
      waiting.push_back(std::move(p));
      continue;
    }
    char answer[wire::kRegistrationAnswerSize];
    std::size_t got = 0;
    const net::IoStatus st = p.sock.RecvSome(answer, sizeof answer, 0, got);
    if (st == net::IoStatus::Timeout) {
      waiting.push_back(std::move(p));
    } else if (st == net::IoStatus::Ok && got == sizeof answer &&
               p.expected.compare(0, sizeof answer, answer, sizeof answer) == 0) {
      if (m_registered.size() >= std::max<std::size_t>(1, m_options.maxClients))
        m_registered.erase(m_registered.begin() + static_cast<std::ptrdiff_t>(GivingWay()));
      m_registered.push_back({std::move(p.sock), p.who});
      registered = true;
    }
    // Anything else: p's socket closes when m_pending is replaced below.
  }
  m_pending = std::move(waiting);
  if (registered) PublishClients();
}

// The registered client a new registration takes the place of: of those that are not
// reading (their window has no room for what waits for them), the one furthest behind;
// with none, the longest-registered (the first). Only the longest-registered are asked, a
// few system calls each: a registration costs the same with thousands of clients, and a
// peer that stopped reading long ago has drifted to the front.
std::size_t NotifyServer::GivingWay() const {
  constexpr std::size_t kAsked = 256;
  std::size_t chosen = 0;
  long furthest = 0;
  for (std::size_t i = 0; i < std::min(kAsked, m_registered.size()); ++i) {
    const long behind = net::HeldBackByPeer(m_registered[i].sock);
    if (behind > furthest) {
      furthest = behind;
      chosen = i;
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
