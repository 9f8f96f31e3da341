// The connection exchange:
//
//   server -> client   1 challenge byte
//   client -> server   126-byte scrambled header, then exactly BodyLength body bytes
//   server -> client   40-byte answer header, then the answer body; the server closes
//
// One loop thread owns every connection: it accepts, sends the challenge, reads headers
// and bodies and sends answers, all without ever waiting on one peer (a Poller over every
// connection, each with its own deadlines). A request read whole goes to the queue of the
// dispatch workers: settings.maxConnections threads, made once at Start (a thread made per
// request cost more than many a request) and joined at Stop; a request waits in the queue
// for a free one. The worker sends what of the answer the peer's buffer takes at once (the
// whole of most answers, without a turn of the loop) and hands the rest back to the loop,
// so a slot is held only for the dispatch itself. The requests wait in line by address and
// take a slot only once they can start, in the one order of request_line.h: a query with its
// query turn (turn_gate.h), taken before the slot, for a big answer when its request has
// answered big before (answer_sizes.h), a query whose answer gave way once room for it has
// come back, one whose answer outgrew the small turn it had once a turn for a big one is free.
// One address holds half the slots at most, and half the query turns while other addresses
// are on the server; the last quarter of the slots and the last half of the turns are kept
// for addresses that hold none (fair_places.h).
//
// At most settings.maxOpenConnections connections are held at once, and one peer address
// holds maxOpenConnectionsPerPeer of them at most. A new connection beyond its address's
// share takes the place of a late one of that address's own, the longest held first; one
// that comes when all are held takes the place of a late connection of the address that
// holds the most (its header not whole bodyLateMs after its challenge, or its body not
// whole bodyLateMs after its header), when that holds more than the newcomer's own: no
// connection whose request has come in or is coming in is dropped, nor one whose client may
// have sent its request a moment ago, of the newcomer's address or of another. A connection
// is read before it is judged, so one whose request has arrived but was not read yet is
// served, not cut. A peer that connects and says nothing, or announces a body it never
// sends, thus pushes out only its own connections however fast it connects, and cannot keep
// a client on another address out. A newcomer that finds no place waits in line for one
// without its challenge, taking the places that come free in the order of request_line.h:
// one of a full address (an office behind one address, every request of its share at work)
// up to bodyLateMs, and is then closed; one at the cap up to answerRoomWaitMs, and is then
// refused: given its challenge on a place of its own beside the cap (a quarter as many as
// the cap; when they are all held, it is closed), its request read and answered -1 with the
// busy words, never dispatched, so that its client knows it was not carried out. What an
// address may not keep in line (its share) is closed at once. Each round takes what the
// listen queue holds until it is empty (a queue's worth at most, so that a flood never
// keeps the loop from reading what the connections it holds have sent), and the address of
// each newcomer comes with its accept: an address over its share is judged before anything
// is done for the newcomer, by its own connections in the order they came, not by a walk
// over all of them. New connections wait in the listen queue only while the line is full.
//
// Bounds: the header and body must be whole within requestDeadlineMs of the connection and
// no wait for the peer's next bytes may exceed requestWaitMs; the whole answer must be
// taken within answerDeadlineMs. The bodies held at once (being read or waiting for their
// dispatch) may take maxBodyBytesHeld bytes together: a body that would pass it is dropped,
// so many peers sending large bodies at once cannot take the server's memory. A header
// whose check byte does not match the challenge, or whose body length is malformed or above kMaxBodyLength, is closed
// without an answer and without a monitor line; so is a request that misses its deadline. A failed request (negative
// status) is answered 100 ms late, which slows a client that guesses; the pause holds no slot either.
//
// The answers held at once, from their building until their peers have taken them whole,
// may take maxAnswerBytesHeld bytes together, and those of one address its share of them
// (answer_room.h), so that peers that ask and never read cannot take the server's memory
// nor one address the room of another. An answer takes its room as its body grows, before
// it is built further (answer_claim.h): a query on a read snapshot that finds none waits for
// it (one at a time), or gives back what it has and waits in line, holding no slot, until
// room for what it asked has come back, and is then built again (its connection refused
// every write: doing it twice changes nothing). One still without room answerRoomWaitMs
// after it arrived, its address's clients having taken no bytes of their answers for as
// long, is answered -1 with MSG_NO_ANSWER_ROOM. An address that reads none of its answers
// cannot keep another that reads its own from being answered so: while a request of such an
// address waits for room, an answer of another whose client has taken none of it for a
// quarter of the wait (counted from when that request began to wait, or from the client's
// last bytes) is let go, its connection closed; while a request of an address whose clients
// have read lately waits so, what comes back goes to it before any address whose clients
// have not (answer_room.h). 48 addresses each holding two unread books of 5.9 MiB kept the
// last quarter of the room, and another address's books were refused busy for as long as
// they held them (up to 100 s each). A request that stores something (a change
// of the books, a sign-in, a new password) never waits: its client would take a refusal for
// work not done; its few bytes are counted over the cap. Nor does an answer built under the
// writers' lock, which is never built again. A request whose connection is hung up by its
// dispatch, or while its answer is built, is dropped; one whose client has only shut its
// side for writing once the request was out is answered.
//
// Stop reads what has arrived on the connections still being read and drops those whose
// request is not whole then; the requests read whole (in a slot or waiting for one) get
// until the grace ends to be answered. At the grace's end it runs the caller's grace-end
// work (which makes the database work give up), drops the requests still waiting for a
// slot and cuts every connection, but for the answer of a request at work that succeeds
// after all (SendAtOnce); it returns once every worker has ended.
#include "server/core/request_server.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "platform/text/gbk.h"
#include "server/core/answer_buffers.h"
#include "server/core/answer_claim.h"
#include "server/core/loop_failure.h"
#include "wire/answer_header.h"
#include "wire/request_header.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/writing_requests.h"

namespace velk::server {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using wire::_REQUEST_HEADER;

constexpr auto kFailurePause = milliseconds(100);
// How long the listener rests after an accept failed (out of descriptors).
constexpr auto kAcceptPause = milliseconds(100);
// Connections the kernel completes before the loop accepts them (the system caps it at
// net.core.somaxconn). A full queue drops a client's connection attempt, which it repeats
// only a second later: a deep queue rides out a burst of connections from a flooding peer,
// and the loop takes at most as many in one round.
constexpr int kListenBacklog = 4096;

std::uint8_t NextChallenge() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint8_t>(generator() & 0xFF);
}

// What a read or send of the loop waits: nothing, it takes only what is there.
net::Deadline NoWait() { return net::Deadline::At(Clock::time_point{}); }

// The answer bytes held at once, and of them by one address: as given, else half.
long long AnswerCap(const ServerSettings& s) { return std::max(1LL, s.maxAnswerBytesHeld); }
long long AnswerShare(const ServerSettings& s) {
  return static_cast<long long>(ShareOf(static_cast<std::size_t>(AnswerCap(s)),
                                        static_cast<std::size_t>(std::max(0LL, s.maxAnswerBytesHeldPerPeer))));
}

// A request that stores something is answered whatever the room: its client would take a
// refusal for work not done. Its answer is a few bytes.
int RequestNumber(const unsigned char* header) {
  _REQUEST_HEADER h;
  std::memcpy(&h, header, sizeof h);
  return wire::RequestNumberOf(h);
}

bool AnswerMayWait(const unsigned char* header) {
  const int requestNo = RequestNumber(header);
  return requestNo != wire::REQ_LOGIN && requestNo != wire::REQ_CHANGE_PASSWORD && !wire::ChangesData(requestNo);
}

std::uint64_t SizeKeyOf(const unsigned char* header, const std::vector<char>& body) {
  _REQUEST_HEADER h;
  std::memcpy(&h, header, sizeof h);
  return AnswerSizes::KeyOf(wire::RequestNumberOf(h), wire::FieldBytes(h.DataSet, sizeof h.DataSet),
                            std::string_view(body.data(), body.size()));
}

// The answer of a request refused for want of room, for its answer or, at the cap, for its
// connection: -1 and the busy words. It changes no data, so nothing is lost.
OutgoingAnswer BusyAnswer() {
  Reply reply;
  reply.SetReplyMessage(MSG_NO_ANSWER_ROOM);
  OutgoingAnswer out;
  wire::MakeAnswerHeader(out.head, wire::RESULT_SYSTEM_ERROR, clock::Now(), reply.length());
  out.body = std::move(reply.body());
  return out;
}

}  // namespace

std::string FormatMonitorLine(const clock::DateTime& when, const unsigned char* header126) {
  std::string shown(reinterpret_cast<const char*>(header126), wire::kRequestHeaderSize - 1);
  std::replace(shown.begin(), shown.end(), '\0', '|');
  std::fill_n(shown.begin() + offsetof(_REQUEST_HEADER, Password), sizeof(_REQUEST_HEADER::Password) - 1, '*');
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%4d%02d%02d %02d:%02d:%02d ", when.year, when.month, when.day, when.hour,
                when.minute, when.second);
  return std::string(stamp) + "收到请求包：[" + text::GbkToUtf8(shown) + "]";
}

RequestServer::BodyShare::BodyShare(BodyShare&& o) noexcept : m_pool(o.m_pool), m_bytes(std::exchange(o.m_bytes, 0)) {}

RequestServer::BodyShare& RequestServer::BodyShare::operator=(BodyShare&& o) noexcept {
  if (this != &o) {
    Release();
    m_pool = o.m_pool;
    m_bytes = std::exchange(o.m_bytes, 0);
  }
  return *this;
}

bool RequestServer::BodyShare::Take(long long bytes, long long limit) {
  long long held = m_pool->load();
  do {
    if (held + bytes > limit) return false;
  } while (!m_pool->compare_exchange_weak(held, held + bytes));
  m_bytes += bytes;
  return true;
}

void RequestServer::BodyShare::Give(long long bytes) {
  m_pool->fetch_sub(bytes);
  m_bytes -= bytes;
}

void RequestServer::BodyShare::Release() {
  if (m_pool != nullptr && m_bytes != 0) m_pool->fetch_sub(m_bytes);
  m_bytes = 0;
}

std::size_t RefusalPlacesOf(const ServerSettings& settings) {
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::max(1, settings.maxOpenConnections)) / 4);
}

std::size_t RequestConnectionsHeld(const ServerSettings& settings) {
  const auto places = static_cast<std::size_t>(std::max(1, settings.maxOpenConnections));
  return places + RefusalPlacesOf(settings) + places;
}

RequestServer::RequestServer(CDBAccess& dba, const ServerSettings& settings)
    : m_dba(dba),
      m_settings(settings),
      m_room(AnswerCap(settings), AnswerShare(settings),
             [this] {
               LookAgain();
               m_wake.Signal();  // the answers left unread may be let go
             }),
      m_slotShares(static_cast<std::size_t>(std::max(1, settings.maxConnections)), 4) {}

// A worker looks at the requests in line again; the mutex is taken so that none misses it
// between its look and its wait.
void RequestServer::LookAgain() {
  { std::lock_guard<std::mutex> lock(m_mutex); }
  m_jobQueued.notify_one();
}

RequestServer::~RequestServer() { Stop(); }

bool RequestServer::Start(std::string* error) {
  if (!m_wake.valid() || !m_listener.Listen(m_settings.requestPort, m_settings.listenAddress, kListenBacklog)) {
    if (error)
      *error = "cannot listen on " + m_settings.listenAddress + ":" + std::to_string(m_settings.requestPort) + ": " +
               std::strerror(errno);
    return false;
  }
  m_port = m_listener.port();
  m_stopping = false;
  m_listenerClosed = m_graceOver = false;
  m_wake.Drain();
  m_dba.queryTurns().Serve(&m_mutex, [this] { m_jobQueued.notify_one(); });
  if (!StartWorkers()) {
    m_listener.Close();
    if (error) *error = "cannot start the request workers";
    return false;
  }
  m_loop = std::thread(&RequestServer::Loop, this);
  return true;
}

// As many as there are slots; fewer when the system gives no more threads, none only when
// it gives none at all.
bool RequestServer::StartWorkers() {
  m_workersEnding = false;
  m_answersCut = false;
  const int slots = std::max(1, m_settings.maxConnections);
  try {
    while (static_cast<int>(m_workers.size()) < slots) m_workers.emplace_back(&RequestServer::Worker, this);
  } catch (const std::system_error&) {
  }
  return !m_workers.empty();
}

// Once the loop has ended: the workers finish what they dispatch and end.
void RequestServer::EndWorkers() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_workersEnding = true;
  }
  m_jobQueued.notify_all();
  for (std::thread& worker : m_workers) worker.join();
  m_workers.clear();
  m_dba.queryTurns().Serve(nullptr, {});
  std::deque<Answered> untaken;  // the loop no longer took them (it failed); they give back unlocked
  std::lock_guard<std::mutex> lock(m_mutex);
  untaken.swap(m_answered);
}

void RequestServer::Stop() { Stop(Clock::now() + milliseconds(m_settings.stopGraceMs)); }

void RequestServer::Stop(TimePoint graceEnd, const std::function<void()>& onGraceEnd) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_stopping) {
      m_stopping = true;
      m_graceEnd = graceEnd;
      m_onGraceEnd = onGraceEnd;
    }
  }
  m_wake.Signal();
  if (m_loop.joinable()) m_loop.join();
  EndWorkers();
}

void RequestServer::Loop() {
  std::string failure;
  try {
    failure = RunLoop();
  } catch (...) {
    failure = CurrentExceptionText();
  }
  if (!failure.empty()) EndForFailedLoop("the request loop", failure);
  m_open.clear();
  m_newcomers.TakeAll();
  m_listener.Close();
  std::vector<Job> unstarted;
  std::deque<Answered> untaken;  // their answers give back into the room unlocked
  std::lock_guard<std::mutex> lock(m_mutex);
  unstarted = m_ready.TakeAll();
  untaken.swap(m_answered);
}

// Returns once stopped, or what failed.
std::string RequestServer::RunLoop() {
  net::Poller poller;
  std::vector<std::uint64_t> polled;  // the connection of each poller entry from the third
  for (;;) {
    TakeAnswered();
    if (BeginStopping() && m_open.empty()) return {};
    SeatWaiting();  // the places the last round and the answers gave back, before the wait
    const net::Deadline letGo = LetGoUnread();
    std::size_t listenerAt = 0;
    const net::Deadline until = BuildWait(poller, polled, listenerAt).Sooner(letGo);
    if (poller.Wait(until) == net::IoStatus::Error) return std::string("poll: ") + std::strerror(errno);
    if (poller.Ready(0)) m_wake.Drain();
    for (std::size_t i = 0; i < polled.size(); ++i) {
      if (!poller.Ready(i + 2)) continue;
      const auto found = m_open.find(polled[i]);
      if (found != m_open.end()) Serve(found->first, found->second);
    }
    if (poller.Ready(listenerAt)) AcceptWaiting();
    ExpireConnections();
  }
}

// The poller: the wake-up event, the listener (when it may accept), then every connection
// waiting for the peer; returns the nearest deadline of them all.
net::Deadline RequestServer::BuildWait(net::Poller& poller, std::vector<std::uint64_t>& polled,
                                       std::size_t& listenerAt) {
  const TimePoint now = Clock::now();
  poller.Clear();
  polled.clear();
  poller.Add(m_wake.fd(), true);
  const bool accepting = !m_listenerClosed && now >= m_acceptResume && LineHasRoom();
  // Newcomers wait for places: at the cap, or in line.
  const bool placesAwaited = AtOpenCap() || !m_newcomers.empty();
  listenerAt = poller.Add(m_listener.fd(), accepting);
  net::Deadline until;
  if (!m_listenerClosed && now < m_acceptResume) until = net::Deadline::At(m_acceptResume);
  if (m_listenerClosed && !m_graceOver) until = until.Sooner(net::Deadline::At(m_graceEnd));
  m_newcomers.ForEach([&](const Newcomer& n) { until = until.Sooner(net::Deadline::At(n.until)); });
  for (auto& [id, c] : m_open) {
    if (c.stage == Stage::Reading) {
      poller.Add(c.sock.fd(), true);
      polled.push_back(id);
      until = until.Sooner(net::Deadline::At(std::min(c.readBy, c.nextBytesBy)));
      // While newcomers wait for places, a request that comes late makes room for one.
      // One already late is judged at the next arrival, not by a wait of no time each turn.
      const TimePoint from = c.headerHave == wire::kRequestHeaderSize ? c.headerAt : c.challengedAt;
      const auto late = from + milliseconds(m_settings.bodyLateMs);
      if (placesAwaited && !c.refused && late > now) until = until.Sooner(net::Deadline::At(late));
    } else if (c.stage == Stage::Sending) {
      if (now < c.sendFrom) {
        until = until.Sooner(net::Deadline::At(c.sendFrom));
        continue;
      }
      poller.Add(c.sock.fd(), false, true);
      polled.push_back(id);
      until = until.Sooner(net::Deadline::At(c.answerBy));
    }
  }
  return until;
}

// The connections refused at the cap are not counted: they hold places of their own.
bool RequestServer::AtOpenCap() const {
  return m_peers.held() >= static_cast<std::size_t>(std::max(1, m_settings.maxOpenConnections));
}

// A connection gives way to a newcomer, of its own address or of another, only once it is
// late: its header not whole bodyLateMs after its challenge, or its body not whole
// bodyLateMs after its header. One whose request has come in whole or is coming in is never
// dropped, nor one given its challenge a moment ago, whose client may have sent its whole
// request already: 150 unread books from each of four addresses held the cap, and the saves
// of two others pushed out each other's connections just after their challenges, 59 and 119
// of them closed unanswered after their clients had sent them whole, each of which could only
// say that it may have been stored. Within one address a header on its way was taken for
// nothing proven, and an office behind one address lost a request so to its next one.
bool RequestServer::Late(const Connection& c, TimePoint now) const {
  if (c.stage != Stage::Reading || c.refused) return false;
  const TimePoint from = c.headerHave < wire::kRequestHeaderSize ? c.challengedAt : c.headerAt;
  return now - from >= milliseconds(m_settings.bodyLateMs);
}

// Takes what waits in the listen queue until it is empty, a queue's worth at most a round,
// so that connections offered faster than the loop takes them still leave it rounds to read
// what those it holds have sent. The address comes with the take: whether it is over its
// share is known before anything is done for the newcomer, which then gets its challenge
// and a place, which may take another's (see the file's opening), or waits in line for one.
void RequestServer::AcceptWaiting() {
  for (int taken = 0; taken < kListenBacklog && LineHasRoom(); ++taken) {
    net::Socket sock;
    std::string address;
    const net::IoStatus got = m_listener.TakeWaiting(sock, address);
    if (got == net::IoStatus::Error) m_acceptResume = Clock::now() + kAcceptPause;
    if (got != net::IoStatus::Ok) return;
    if (MakeRoomFor(address))
      Seat(std::move(sock), address);
    else
      Hold(std::move(sock), address);
  }
}

// As many newcomers as places (RequestConnectionsHeld counts them).
bool RequestServer::LineHasRoom() const {
  return m_newcomers.size() < static_cast<std::size_t>(std::max(1, m_settings.maxOpenConnections));
}

std::size_t RequestServer::Share() const {
  return ShareOf(static_cast<std::size_t>(std::max(1, m_settings.maxOpenConnections)),
                 static_cast<std::size_t>(std::max(0, m_settings.maxOpenConnectionsPerPeer)));
}

// The newcomer's challenge and its connection; false when its peer has gone already.
bool RequestServer::Challenge(net::Socket sock, Connection& c) {
  c.challenge = NextChallenge();
  // One byte always fits a new connection's buffer.
  if (sock.SendNow(&c.challenge, 1) != 1) return false;
  const TimePoint now = Clock::now();
  c.sock = std::move(sock);
  c.share = BodyShare(&m_bodyBytesHeld);
  c.challengedAt = now;
  c.readBy = now + milliseconds(m_settings.requestDeadlineMs);
  c.nextBytesBy = now + milliseconds(m_settings.requestWaitMs);
  return true;
}

std::size_t RequestServer::RefusalPlaces() const { return RefusalPlacesOf(m_settings); }

// The newcomer's challenge and its place under its address.
void RequestServer::Seat(net::Socket sock, const std::string& address) {
  Connection c;
  if (!Challenge(std::move(sock), c)) return;
  const std::uint64_t id = m_nextId++;
  c.place = m_peers.Take(address, id);
  m_open.emplace(id, std::move(c));
}

// A newcomer that found no place at the cap: its request is read and answered with the busy
// words, so that its client knows it was not carried out. It holds a place of its own, beside
// the cap: RefusalPlacesOf(settings) at most, which the server's budget of open files counts,
// and one address its share of them. One beyond that is closed without its challenge, as every
// newcomer still without a place at the end of its wait once was, which its client takes for
// a request never sent: a busy answer is worth no descriptor the notification channel or a
// database file needs.
void RequestServer::SeatRefused(net::Socket sock, const std::string& address) {
  const std::size_t share =
      ShareOf(RefusalPlaces(), static_cast<std::size_t>(std::max(0, m_settings.maxOpenConnectionsPerPeer)));
  if (m_refusing.held() >= RefusalPlaces() || m_refusing.HeldBy(address) >= share) return;
  Connection c;
  if (!Challenge(std::move(sock), c)) return;
  const std::uint64_t id = m_nextId++;
  c.refused = true;
  c.place = m_refusing.Take(address, id);
  c.place.Settle();  // it never gives way
  m_open.emplace(id, std::move(c));
}

// A newcomer that found no place waits for one without its challenge. Of a full address (an
// office behind one address, every request of its share at work) up to bodyLateMs: its own
// places come back within that time unless all its requests are being answered. At the cap,
// up to answerRoomWaitMs, as a query waits for room for its answer, and is then refused with
// the busy words (SeatRefused), in time for its client to read them. One address holds its
// share of the line at most; a newcomer of it beyond that is closed at once.
void RequestServer::Hold(net::Socket sock, const std::string& address) {
  if (m_newcomers.sizeOf(address) >= Share()) return;
  const int waitMs =
      AtShare(address) ? m_settings.bodyLateMs : std::min(m_settings.requestWaitMs, m_settings.answerRoomWaitMs);
  m_newcomers.Add({m_nextId++, address, std::move(sock), Clock::now() + milliseconds(waitMs)});
}

// The newcomers in line take the places come free for them in the one order of
// request_line.h, by the places their addresses hold (four addresses' 600 unread books in
// line before them kept the saves of two others waiting 4.9 s for each place at the cap).
// Those still without one when their time is up are refused at the cap, closed when their
// address is full, and all of them are closed once the listener is. Within a round, an
// address that found no place is not searched for again, nor, at the cap, one that holds as
// many places as another that found none.
void RequestServer::SeatWaiting() {
  if (m_listenerClosed) m_newcomers.TakeAll();
  if (m_newcomers.empty()) return;
  std::unordered_set<std::string> noPlace;
  std::size_t leastHeldWithout = SIZE_MAX;
  const auto held = [&](const std::string& address) -> std::optional<std::size_t> {
    const std::size_t own = m_peers.HeldBy(address);
    if (noPlace.contains(address) || (own < Share() && own >= leastHeldWithout)) return std::nullopt;
    return own;
  };
  const auto placed = [&](const Newcomer& n) {
    if (noPlace.contains(n.address)) return false;
    const std::size_t own = m_peers.HeldBy(n.address);
    if (MakeRoomFor(n.address)) return true;
    noPlace.insert(n.address);
    if (own < Share()) leastHeldWithout = std::min(leastHeldWithout, own);
    return false;
  };
  for (Newcomer n; m_newcomers.Take(held, placed, n);) Seat(std::move(n.sock), n.address);
  const TimePoint now = Clock::now();
  for (Newcomer& n : m_newcomers.TakeIf([now](const Newcomer& w) { return now >= w.until; }))
    if (!AtShare(n.address)) SeatRefused(std::move(n.sock), n.address);
}

bool RequestServer::AtShare(const std::string& address) const {
  const PeerShares::Peer* own = m_peers.Find(address);
  return own != nullptr && own->held >= Share();
}

// Makes room for a new connection of the address, when its share or the cap is reached, by
// dropping the connection that gives way; false when none may. Each one chosen is read
// first: one whose request turns out whole (or whose peer has gone) is not judged by what
// the loop had not read yet, and the choice is made again.
bool RequestServer::MakeRoomFor(const std::string& address) {
  std::vector<std::uint64_t> readFirst;
  for (;;) {
    const bool atShare = AtShare(address);
    if (!atShare && !AtOpenCap()) return true;
    const PeerShares::Peer* own = m_peers.Find(address);
    const auto givesWay = atShare ? OwnGivingWay(*own) : GivingWay(own == nullptr ? 0 : own->held);
    if (givesWay == m_open.end()) return false;
    const std::uint64_t id = givesWay->first;
    const bool judged = std::find(readFirst.begin(), readFirst.end(), id) != readFirst.end();
    if (!judged) readFirst.push_back(id);
    if (judged || !ReadRequest(id, givesWay->second)) m_open.erase(givesWay);
  }
}

// Of the address's connections still being read, in the order they came, the first that is
// late (Late): the first of all of them under a flood of connections that say nothing.
RequestServer::Open::iterator RequestServer::OwnGivingWay(const PeerShares::Peer& peer) {
  const TimePoint now = Clock::now();
  for (const std::uint64_t id : peer.order) {
    const auto it = m_open.find(id);
    if (it != m_open.end() && Late(it->second, now)) return it;
  }
  return m_open.end();
}

// At the cap, of the late connections of every address (Late), the one that gives way to a
// newcomer of an address that holds `newcomers` places: of the address that holds the most,
// the longest held (m_open is in accepting order), and only of one that holds more than the
// newcomer's. A flood from an address whose own places are all at work then takes no place
// from a client of another address that holds fewer, between its challenge and its header.
RequestServer::Open::iterator RequestServer::GivingWay(std::size_t newcomers) {
  const TimePoint now = Clock::now();
  auto chosen = m_open.end();
  for (auto it = m_open.begin(); it != m_open.end(); ++it) {
    const Connection& c = it->second;
    if (!Late(c, now) || c.place.peer()->held <= newcomers) continue;
    if (chosen == m_open.end() || c.place.peer()->held > chosen->second.place.peer()->held) chosen = it;
  }
  return chosen;
}

// While a request waits for room, the answers left unread are let go (see the opening): of
// the answers being sent that hold more than a small answer, each whose client has taken none
// of it for a quarter of the wait for room since a request began to wait whose address reads
// its own: the client of each answer it holds has taken bytes of it within that time. The
// room is told, and an address whose answer is let go comes after those whose clients read
// until its own clients take bytes again (answer_room.h): addresses that had read books a
// minute before and then left theirs unread kept another address's book waiting 4.8-5 s,
// near its refusal, as if they read their own. The buffers kept for answers to come go back
// too (answer_buffers.h): beside 48 addresses' unread books they held 54-60 MB more. Returns
// when to look again.
net::Deadline RequestServer::LetGoUnread() {
  const auto waiting = m_room.Waiting();
  if (waiting.empty()) return {};
  AnswerBuffers::Shared().Release();  // no memory is kept for answers to come while one waits
  const TimePoint now = Clock::now();
  const milliseconds unread = UnreadAfter();
  const auto holding = [](const Connection& c) {
    return c.stage == Stage::Sending && c.room.bytes() > AnswerRoom::kSmallAnswer;
  };
  std::unordered_set<std::string> leaveUnread;  // addresses with an answer not read so lately
  for (const auto& [id, c] : m_open)
    if (holding(c) && (!c.taken || now - c.lastTaken >= unread)) leaveUnread.insert(c.place.peer()->address);
  TimePoint since = TimePoint::max();
  for (const auto& [address, waits] : waiting)
    if (!leaveUnread.contains(address)) since = std::min(since, waits.since);
  if (since == TimePoint::max()) return {};
  net::Deadline next;
  std::erase_if(m_open, [&](const auto& entry) {
    const Connection& c = entry.second;
    if (!holding(c)) return false;
    const TimePoint at = std::max(c.lastTaken, since) + unread;
    if (now >= at) {
      m_room.LeftUnread(c.place.peer()->address);
      return true;
    }
    next = next.Sooner(net::Deadline::At(at));
    return false;
  });
  return next;
}

// How long an answer is left unread before it is let go while another waits for room: a
// quarter of the wait for room, so that it goes well before that request is refused.
milliseconds RequestServer::UnreadAfter() const { return milliseconds(m_settings.answerRoomWaitMs / 4); }

// The peer is ready: read what it sent, or send what it can take. A connection that is done
// with (answered, failed, refused) is closed here.
void RequestServer::Serve(std::uint64_t id, Connection& c) {
  const bool keep = c.stage == Stage::Reading ? ReadRequest(id, c) : SendAnswer(c);
  if (!keep) m_open.erase(id);
}

// Reads what has arrived, a piece at most per read; false when the connection is to be
// dropped without an answer. A request read whole is queued for a worker.
bool RequestServer::ReadRequest(std::uint64_t id, Connection& c) {
  constexpr std::size_t kHeader = wire::kRequestHeaderSize;
  for (;;) {
    std::size_t got = 0;
    net::IoStatus st;
    if (c.headerHave < kHeader) {
      st = c.sock.RecvSome(c.header + c.headerHave, kHeader - c.headerHave, NoWait(), got);
      c.headerHave += got;
      if (st == net::IoStatus::Ok && c.headerHave == kHeader) {
        wire::UnscrambleRequestHeader(c.header);
        _REQUEST_HEADER h;
        std::memcpy(&h, c.header, sizeof h);
        if (!wire::CheckRequestHeader(h, c.challenge)) return false;
        c.bodyLength = wire::BodyLengthOf(h, kMaxBodyLength);
        if (c.bodyLength < 0) return false;
        c.headerAt = Clock::now();
      }
    } else {
      // The body grows as it arrives, so an announced length costs memory only once sent.
      const std::size_t have = c.body.size();
      const std::size_t piece = std::min(wire::kPieceSize, static_cast<std::size_t>(c.bodyLength) - have);
      if (!c.share.Take(static_cast<long long>(piece), m_settings.maxBodyBytesHeld)) return false;
      c.body.resize(have + piece);
      st = c.sock.RecvSome(c.body.data() + have, piece, NoWait(), got);
      c.body.resize(have + got);
      c.share.Give(static_cast<long long>(piece - got));
    }
    if (st == net::IoStatus::Timeout) return true;  // all that has arrived is read
    if (st != net::IoStatus::Ok) return false;
    c.nextBytesBy = Clock::now() + milliseconds(m_settings.requestWaitMs);
    if (c.bodyLength >= 0 && c.body.size() == static_cast<std::size_t>(c.bodyLength)) {
      if (c.refused) {
        AnswerBusy(c);
        return true;
      }
      Job job{id, {}, std::move(c.body), std::move(c.share), std::move(c.sock), c.place.peer()->address};
      std::memcpy(job.header, c.header, sizeof job.header);
      job.mayWait = AnswerMayWait(job.header);
      job.takesATurn = m_dba.TakesATurn(RequestNumber(job.header));
      if (job.takesATurn) {
        job.sizeKey = SizeKeyOf(job.header, job.body);
        job.bigAnswer = m_sizes.AsksBig(job.sizeKey);
      }
      if (job.bigAnswer && job.mayWait) WaitForRoomAhead(job);
      job.roomBy = Clock::now() + milliseconds(m_settings.answerRoomWaitMs);
      c.stage = Stage::Queued;
      c.place.Settle();  // it gives way no more
      Enqueue(std::move(job));
      return true;
    }
  }
}

// A query whose answer was big when last asked starts only once there is room for as much,
// as one that gave way (BuildAgain), rather than being built until it gives way; finding none
// as it arrives, it waits for room from then on. Beside 150 addresses asking books they never
// read, another address's book waited 10-12.7 s at a load of 12-14: the first requests of
// those addresses went first, each built as far as the room had and given back, and as its
// wait for room had not begun, nothing was let go for it.
void RequestServer::WaitForRoomAhead(Job& job) {
  job.needs = m_sizes.Size(job.sizeKey);
  if (!m_room.HasRoom(job.address, job.needs)) job.inLine = m_room.LineUp(job.address, job.needs);
}

// The request of a connection refused at the cap has come in whole: its body is dropped
// undispatched and it is answered with the busy words, after a failure's pause. Only once
// the whole request is read does its connection close, so that its client reads the answer
// rather than a reset.
void RequestServer::AnswerBusy(Connection& c) {
  std::vector<char>().swap(c.body);
  c.share.Release();
  c.stage = Stage::Sending;
  c.out = BusyAnswer();
  c.room = m_room.HoldAnyway(c.place.peer()->address, static_cast<long long>(c.out.body.size()));
  c.sendFrom = c.lastTaken = Clock::now() + kFailurePause;
  c.answerBy = c.sendFrom + milliseconds(m_settings.answerDeadlineMs);
}

// Sends what the peer's buffer takes now; false once the answer is out (the connection
// closes, its memory goes to the next answer) or the peer has gone.
bool RequestServer::SendAnswer(Connection& c) {
  const std::size_t before = c.out.sent;
  if (!c.out.SendSome(c.sock)) return false;
  // Bytes that go after what the first send left over go because the client read: room
  // is coming back to its address. An answer's first send (a refusal after its pause, say)
  // goes into the system's buffers whether anybody reads or not. A client that takes its
  // answer only after it left it unread for as long as gets an answer let go (LetGoUnread)
  // does not read its answers: books asked on 150 addresses, held unread through a spell and
  // taken at its end counted as read, and the next spell's room went to those addresses
  // before another's that read its own.
  if (before > 0 && c.out.sent > before) {
    const TimePoint now = Clock::now();
    const bool asTheyCome = now - c.lastTaken < UnreadAfter();
    m_room.Taken(c.room, asTheyCome ? AnswerRoom::Reading::kAsTheyCome : AnswerRoom::Reading::kLate);
    c.lastTaken = now;
    c.taken = true;
  }
  if (!c.out.whole()) return true;  // full: the loop waits until it can take more
  AnswerBuffers::Shared().Give(std::move(c.out.body));
  return false;
}

void RequestServer::TakeAnswered() {
  std::deque<Answered> answered;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    answered.swap(m_answered);
  }
  for (Answered& a : answered) {
    const auto found = m_open.find(a.id);
    if (found == m_open.end()) continue;
    if (m_graceOver || !a.sock.valid()) {
      m_open.erase(found);
      continue;
    }
    Connection& c = found->second;
    c.stage = Stage::Sending;
    c.sock = std::move(a.sock);
    c.out = std::move(a.out);
    c.room = std::move(a.room);
    c.sendFrom = a.sendFrom;
    c.lastTaken = std::max(a.sendFrom, Clock::now());
    c.answerBy = a.sendFrom + milliseconds(m_settings.answerDeadlineMs);
  }
}

void RequestServer::ExpireConnections() {
  const TimePoint now = Clock::now();
  std::erase_if(m_open, [now](const auto& entry) {
    const Connection& c = entry.second;
    if (c.stage == Stage::Reading) return now >= c.readBy || now >= c.nextBytesBy;
    return c.stage == Stage::Sending && now >= c.answerBy;
  });
}

// At the first round after Stop: the listener closes and the connections still being read
// or waiting for a slot are dropped. At the grace's end: the grace-end work runs and the
// answers not yet out are cut. True while stopping.
bool RequestServer::BeginStopping() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_stopping) return false;
  }
  if (!m_listenerClosed) {
    m_listenerClosed = true;
    m_listener.Close();
    ReadArrivedBeforeStop();
  }
  if (!m_graceOver && Clock::now() >= m_graceEnd) CutAtGraceEnd();
  return true;
}

// A request sent whole before the stop is served even when the loop had not read it yet:
// what has arrived is read, and only connections still short of their request are dropped.
void RequestServer::ReadArrivedBeforeStop() {
  for (auto it = m_open.begin(); it != m_open.end();) {
    Connection& c = it->second;
    const bool whole = c.stage != Stage::Reading || (ReadRequest(it->first, c) && c.stage != Stage::Reading);
    it = whole ? std::next(it) : m_open.erase(it);
  }
}

// The requests still waiting for a slot are dropped with the answers not yet out.
void RequestServer::CutAtGraceEnd() {
  m_graceOver = true;
  m_answersCut = true;
  if (m_onGraceEnd) m_onGraceEnd();
  std::vector<Job> unstarted;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    unstarted = m_ready.TakeAll();
  }
  for (const Job& job : unstarted) m_open.erase(job.id);
  std::erase_if(m_open, [](const auto& e) { return e.second.stage == Stage::Sending; });
}

void RequestServer::Enqueue(Job job) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ready.Add(std::move(job));
  }
  m_jobQueued.notify_one();
}

// Takes queued requests until the workers are to end and none is left. A request whose
// connection was hung up is dropped undispatched, and so is one whose connection is hung up
// while its answer is built. A peer that has only finished sending has not gone: a client
// may shut its side once its request is out and read the answer.
void RequestServer::Worker() {
  for (;;) {
    Job job;
    PeerShares::Place slot;
    TurnGate::Pass turn;  // a query's, given back once it is off the read snapshots
    if (!NextJob(job, slot, turn)) return;
    job.inLine.Release();
    // The slot goes back under the mutex its count is read under, and a worker looks again.
    const auto giveBack = [&] {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        slot = {};
      }
      m_jobQueued.notify_one();
    };
    Answered answered;
    try {
      if (job.refused) {
        answered = Refusal(job);
      } else if (job.sock.HungUp()) {
        job.sock.Close();
      } else {
        AnswerClaim claim(m_room, job.address, job.sock, job.mayWait, job.roomBy, m_answersCut);
        claim.TakeAhead(job.needs);
        claim.HoldsATurn(&turn);
        answered = Answer(job, claim, turn);
        const AnswerClaim::Outcome outcome = claim.outcome();
        if (outcome == AnswerClaim::Outcome::kGaveWay || outcome == AnswerClaim::Outcome::kOutgrew) {
          AnswerBuffers::Shared().Give(std::move(answered.out.body));
          giveBack();
          BuildAgain(std::move(job), claim);
          continue;
        }
        if (outcome == AnswerClaim::Outcome::kGrowing && !answered.unanswered) {
          answered.room = claim.Settle(answered.out.body.size());
          if (job.takesATurn && answered.workDone)
            m_sizes.Learn(job.sizeKey, static_cast<long long>(answered.out.body.size()));
        } else {
          job.sock.Close();
        }
      }
      answered.sock = std::move(job.sock);
      std::vector<char>().swap(job.body);
      job.share.Release();
      SendAtOnce(answered);
      // Done with: the next answer is written into the same memory.
      if (!answered.sock.valid()) AnswerBuffers::Shared().Give(std::move(answered.out.body));
    } catch (...) {
      // Only the monitor sink or an allocation can throw outside the dispatcher: the
      // connection is dropped without an answer.
      answered.sock.Close();
      job.sock.Close();
    }
    answered.id = job.id;
    if (!answered.sock.valid()) answered.room.Release();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_answered.push_back(std::move(answered));
      slot = {};
    }
    m_jobQueued.notify_one();
    m_wake.Signal();
  }
}

// The first request in line that can start (request_line.h says which): with room for its
// answer, or to be refused for want of it (MayDispatch), and a query with its query turn;
// with its slot. False once the workers are to end and none is left. A worker that takes
// one while others wait wakes another to look at them, so that one wake-up serves every
// change of the room, the turns and the slots.
bool RequestServer::NextJob(Job& job, PeerShares::Place& slot, TurnGate::Pass& turn) {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    const TimePoint now = Clock::now();
    TimePoint wake = TimePoint::max();
    std::unordered_set<std::string> held;  // addresses with a request held in line for room in this look
    const auto mayStart = [&](Job& next) {
      if (!MayDispatch(next, now, held, wake)) return false;
      if (next.refused || !next.takesATurn) return true;
      const TurnGate::Kind kind = next.bigAnswer ? TurnGate::Kind::kBig : TurnGate::Kind::kSmall;
      // Another address is on the server while it holds a slot, or as the line says.
      const bool others =
          m_atWork.addresses() > (m_atWork.HeldBy(next.address) > 0 ? 1 : 0) || m_ready.OthersThan(next.address);
      turn = m_dba.queryTurns().TryEnter(next.address, kind, others);
      return static_cast<bool>(turn);
    };
    const auto slots = [&](const std::string& address) -> std::optional<std::size_t> {
      const std::size_t own = m_atWork.HeldBy(address);
      if (!m_slotShares.MayTake(own, m_atWork.held())) return std::nullopt;
      return own;
    };
    if (m_ready.Take(slots, mayStart, job)) {
      slot = m_atWork.Take(job.address);
      slot.Settle();
      if (!m_ready.empty()) m_jobQueued.notify_one();
      return true;
    }
    if (m_workersEnding && m_ready.empty()) return false;
    if (wake == TimePoint::max())
      m_jobQueued.wait(lock);
    else
      m_jobQueued.wait_until(lock, wake);
  }
}

RequestServer::LineCounts RequestServer::lineCounts() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return {m_ready.size(), m_atWork.held()};
}

// A query whose answer gave way waits in line until room for what it asked has come back,
// and the later requests of its address wait behind it, in the order they came, so that
// the room its address gets back goes to the one that waited longest. Such a request is
// refused once answerRoomWaitMs have passed since it arrived or, while its address's clients
// take their answers (room is coming back), since they last took bytes of them; at the
// grace's end at once. Counted from its arrival, so that its client, whose time-out counts
// from its send, reads the refusal first. One that changes data never waits. `wake`: the
// nearest end of a wait.
bool RequestServer::MayDispatch(Job& job, TimePoint now, std::unordered_set<std::string>& held, TimePoint& wake) {
  if (!job.mayWait) return true;
  if (!held.contains(job.address) && m_room.HasRoom(job.address, job.needs)) return true;
  held.insert(job.address);
  if (job.needs > 0 && !job.inLine) {  // the room it found as it arrived has gone since
    job.inLine = m_room.LineUp(job.address, job.needs, AnswerRoom::Tell::kNobody);
    m_wake.Signal();  // the answers left unread may be let go
  }
  const TimePoint lastTaken = m_room.LastTaken(job.address);
  const TimePoint by = lastTaken == TimePoint{}
                           ? job.roomBy
                           : std::max(job.roomBy, lastTaken + milliseconds(m_settings.answerRoomWaitMs));
  job.refused = now >= by || m_answersCut;
  if (!job.refused) wake = std::min(wake, by);
  return job.refused;
}

// A query whose answer gave way (no room for it) or outgrew the small answer its turn was for
// goes back into line, in its place by the order its address's requests came, the other
// addresses taking their turns beside it, and is built again on a turn for a big answer: its
// request is learnt at the size it asked. Built again on a turn for a small answer, a book
// that gave way took the room it had asked ahead and was built whole on a turn kept for
// small answers. One that gave way is built again once room for what it asked has come back,
// and meanwhile the answers of addresses that hold more than its own do not grow
// (answer_room.h).
void RequestServer::BuildAgain(Job job, const AnswerClaim& claim) {
  if (job.takesATurn) {
    m_sizes.Learn(job.sizeKey, claim.asked());
    job.bigAnswer = true;
  }
  if (claim.outcome() == AnswerClaim::Outcome::kGaveWay) {
    job.needs = claim.asked();
    job.inLine = m_room.LineUp(job.address, job.needs);
  }
  PutBack(std::move(job));
}

void RequestServer::PutBack(Job job) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ready.PutBack(std::move(job));
  }
  m_jobQueued.notify_one();
}

// The answer built into the claimed room, without the connection.
RequestServer::Answered RequestServer::Answer(Job& job, AnswerClaim& claim, TurnGate::Pass& turn) {
  if (m_monitor && !job.shown) m_monitor(FormatMonitorLine(clock::Now(), job.header));
  job.shown = true;
  _REQUEST_HEADER header;
  std::memcpy(&header, job.header, sizeof header);
  Reply answer;
  answer.SetGrowth(&claim);
  clock::DateTime answerTime;
  const int status = Dispatch(header, job.body, answer, answerTime, job.address, turn);
  Answered out{job.id, {}, Clock::now(), {}, status >= 0};
  if (status == CDBAccess::kOutcomeUnknown) {
    out.unanswered = true;  // no answer, which the client takes for one lost on the way
    return out;
  }
  wire::MakeAnswerHeader(out.out.head, status, answerTime, answer.length());
  out.out.body = std::move(answer.body());
  if (status < 0) out.sendFrom += kFailurePause;
  return out;
}

// What the peer's buffer takes now, unless the answer waits out a failure's pause or the
// grace is over; the loop sends the rest. An answer sent whole closes its connection here,
// and so does a send that fails (the peer has gone). Work that a stop's interrupt came too
// late to undo (a commit under way when the grace ended runs to its end) is still answered,
// with what the peer's buffer takes at once: its client would take it for undone.
void RequestServer::SendAtOnce(Answered& answered) {
  if (!answered.sock.valid()) return;
  if ((m_answersCut && !answered.workDone) || Clock::now() < answered.sendFrom) return;
  if (!answered.out.SendSome(answered.sock) || answered.out.whole()) answered.sock.Close();
}

// The answer of a request that waited in line for room for its answer and found none: -1
// and the message, after a failure's pause, held whatever the room. It changes no data, so
// nothing is lost.
RequestServer::Answered RequestServer::Refusal(const Job& job) {
  Answered out{job.id, BusyAnswer(), Clock::now() + kFailurePause, {}};
  out.room = m_room.HoldAnyway(job.address, static_cast<long long>(out.out.body.size()));
  return out;
}

int RequestServer::Dispatch(const _REQUEST_HEADER& h, const std::vector<char>& body, Reply& answer,
                            clock::DateTime& answerTime, const std::string& address, TurnGate::Pass& turn) {
  try {
    // The kind and the three bytes after it, as the session checks read them.
    char clientKind4[4];
    std::memcpy(clientKind4, reinterpret_cast<const char*>(&h) + offsetof(_REQUEST_HEADER, ClientKind),
                sizeof clientKind4);
    // A request without a body still gets a readable (empty) buffer.
    static const char kNoBody[1] = {0};
    const text::FieldReader reader = body.empty() ? text::FieldReader(kNoBody, 0) : text::FieldReader(body);
    return m_dba.DispatchRequest(
        wire::FieldBytes(h.Identity, sizeof h.Identity), clientKind4, wire::FieldText(h.UserName, sizeof h.UserName),
        wire::FieldBytes(h.Password, sizeof h.Password), wire::FieldBytes(h.Timestamp, sizeof h.Timestamp),
        wire::FieldBytes(h.DataSet, sizeof h.DataSet), wire::RequestNumberOf(h), reader, answer, answerTime, address,
        &turn);
  } catch (...) {
    answer.SetSystemErrorMessage();
    answerTime = clock::Now();
    return wire::RESULT_SYSTEM_ERROR;
  }
}

}  // namespace velk::server
