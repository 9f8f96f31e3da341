// The request listener and the connection exchange. Exchange: one challenge byte, the
// 126-byte scrambled header (check byte against the challenge, else closed without an
// answer), the body, the dispatcher, 100 ms pause after a failure, the 40-byte answer
// header and the answer body.
//
// A request slot is one of settings.maxConnections dispatch workers, made once at Start and
// joined at Stop; it is held only while a request is dispatched: reading a request and
// sending its answer take none, so peers that send slowly, not at all, or never read their
// answer cannot keep a well-formed request waiting. Nor does waiting for a query turn or
// for room for an answer: a request takes a slot only once it can start, in the one order
// of request_line.h, and the slots and the query turns are shared among the addresses
// (fair_places.h). Of the settings.maxOpenConnections connections held at once, one peer
// address holds maxOpenConnectionsPerPeer at most: a new connection beyond it takes the
// place of a late one of that address's own (nothing of its request whole bodyLateMs after
// its challenge or its header), so one peer cannot fill the server, however fast it
// connects. When all are held, a new connection takes the place of a late one of the
// address that holds the most, when that holds more than its own: a connection whose
// request is coming in is never dropped to make room. One that finds no place waits in line
// for one, without its challenge; at the cap, up to answerRoomWaitMs, and it is then
// answered -1 with the busy words once it has sent its request, or closed when the places
// kept beside the cap for such refusals are all held. The listen queue is emptied at every
// round, and whether a newcomer's address is over its share is known from the accept alone,
// so a flood from one address keeps no client of another in the queue. What a connection
// has sent is read before it is judged. Every stage is bounded (settings): the header and
// body whole by requestDeadlineMs, each wait for the peer's next bytes by requestWaitMs,
// the whole answer by answerDeadlineMs. The answers held at once, from their building until
// their peers have taken them, take maxAnswerBytesHeld bytes together and one address's
// maxAnswerBytesHeldPerPeer of them (answer_room.h), taken as each answer grows
// (answer_claim.h): a query whose answer finds no room waits for it before it builds more,
// or waits in line for it, holding neither a slot nor its answer, up to answerRoomWaitMs
// from its arrival (longer while its address's clients take bytes of their answers), and is
// then answered -1 with MSG_NO_ANSWER_ROOM, unless an answer whose client has taken none of
// it meanwhile is let go first; a request that stores something never waits, and a request
// whose connection is hung up is not built (a client that has only shut its side for
// writing is answered).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/net/poller.h"
#include "platform/net/socket.h"
#include "platform/net/wake_event.h"
#include "server/core/answer_claim.h"
#include "server/core/answer_room.h"
#include "server/core/answer_sizes.h"
#include "server/core/db_access.h"
#include "server/core/fair_places.h"
#include "server/core/outgoing_answer.h"
#include "server/core/peer_shares.h"
#include "server/core/request_line.h"
#include "server/core/turn_gate.h"
#include "wire/request_header.h"

namespace velk::server {

inline constexpr long long kMaxBodyLength = 16 * 1024 * 1024;

// "%4d%02d%02d %02d:%02d:%02d 收到请求包：[" + the unscrambled header's bytes but the last
// (the check byte), zero bytes shown as "|" and the 20 password bytes as "*", + "]". The
// header's texts are GBK; the line is UTF-8.
std::string FormatMonitorLine(const clock::DateTime& when, const unsigned char* header126);

// The places beside settings.maxOpenConnections of the newcomers refused busy at the cap: a
// quarter as many, at least one.
std::size_t RefusalPlacesOf(const ServerSettings& settings);
// The connections the request server holds at once at most, each on a descriptor of its own:
// the maxOpenConnections places, the refusal places beside them, and the newcomers in line for
// a place without their challenge, as many as the places.
std::size_t RequestConnectionsHeld(const ServerSettings& settings);

class RequestServer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  RequestServer(CDBAccess& dba, const ServerSettings& settings);
  ~RequestServer();
  RequestServer(const RequestServer&) = delete;
  RequestServer& operator=(const RequestServer&) = delete;

  bool Start(std::string* error = nullptr);  // listens; port 0 picks a free port
  // Closes the listener and drops the connections whose request has not arrived whole (what
  // has arrived is read first). Requests read whole get until graceEnd to be dispatched and
  // answered; then onGraceEnd runs once (it may make running database work give up), the
  // requests still waiting for a slot are dropped and every connection is cut, but for the
  // answer of a request at work that succeeds after all. Returns once no request is
  // dispatched any more.
  void Stop(TimePoint graceEnd, const std::function<void()>& onGraceEnd = {});
  void Stop();  // with the settings' grace
  std::uint16_t port() const { return m_port; }

  // The answer bytes held and being built, the most held at once, and whether an answer
  // waits for room while it is built.
  AnswerRoom::Counts answerRoomCounts() const { return m_room.counts(); }

  // The requests read whole that wait in line for a slot, and the slots held.
  struct LineCounts {
    std::size_t waiting = 0;
    std::size_t atWork = 0;
  };
  LineCounts lineCounts();

  // Each accepted header's monitor line (already masked). Called on the thread that
  // dispatches the request; must not block. Set before Start.
  void SetMonitorSink(std::function<void(const std::string&)> sink) { m_monitor = std::move(sink); }

 private:
  // Queued: read whole, until answered; the socket is with the job meanwhile.
  enum class Stage { Reading, Queued, Sending };

  // A share of the bytes of request bodies held at once (settings.maxBodyBytesHeld): it
  // travels with its body, from the read to the dispatch, and goes back with it.
  class BodyShare {
   public:
    BodyShare() = default;
    explicit BodyShare(std::atomic<long long>* pool) : m_pool(pool) {}
    BodyShare(BodyShare&& o) noexcept;
    BodyShare& operator=(BodyShare&& o) noexcept;
    BodyShare(const BodyShare&) = delete;
    BodyShare& operator=(const BodyShare&) = delete;
    ~BodyShare() { Release(); }
    // False, with nothing taken, when the pool would pass the limit.
    bool Take(long long bytes, long long limit);
    void Give(long long bytes);
    void Release();

   private:
    std::atomic<long long>* m_pool = nullptr;
    long long m_bytes = 0;
  };

  // One connection, owned by the loop thread from accept to close.
  struct Connection {
    net::Socket sock;
    PeerShares::Place place;  // under its peer's address
    Stage stage = Stage::Reading;
    std::uint8_t challenge = 0;
    TimePoint challengedAt{};
    bool refused = false;  // at the cap: its request is read and answered busy, never dispatched
    unsigned char header[wire::kRequestHeaderSize] = {};
    std::size_t headerHave = 0;
    long long bodyLength = -1;  // known once the header is whole
    TimePoint headerAt{};       // when it was
    std::vector<char> body;     // grows by a piece at most per read
    BodyShare share;            // of the body's bytes
    TimePoint readBy{};         // the whole request
    TimePoint nextBytesBy{};    // the peer's next bytes
    OutgoingAnswer out;         // Sending
    AnswerRoom::Held room;      // its bytes, until it is sent whole
    TimePoint sendFrom{};
    TimePoint lastTaken{};  // when its client last took bytes of it, or it began to go
    bool taken = false;     // its client has taken bytes of it
    TimePoint answerBy{};
  };
  // The connection's socket travels with its request to the worker and back with the
  // answer: while a request is queued or dispatched only the job holds it.
  struct Job {
    std::uint64_t id;
    unsigned char header[wire::kRequestHeaderSize];  // unscrambled
    std::vector<char> body;
    BodyShare share;
    net::Socket sock;
    std::string address;        // the peer's
    bool mayWait = true;        // for room for its answer: it changes no data
    bool takesATurn = false;    // a query for the read snapshots: it starts with its query turn
    bool bigAnswer = false;     // it asks for a turn for a big answer (answer_sizes.h)
    std::uint64_t sizeKey = 0;  // its key among the answer sizes learnt
    TimePoint roomBy{};         // the end of its wait for room: answerRoomWaitMs after it arrived
    long long needs = 0;        // the room its answer asked when it gave way, or was last big
    AnswerRoom::InLine inLine;  // once it gave way, until it is taken from the line again
    bool refused = false;       // to be answered MSG_NO_ANSWER_ROOM, undispatched
    bool shown = false;         // its monitor line
  };
  struct Answered {
    std::uint64_t id = 0;
    OutgoingAnswer out;    // what of it the worker sent
    TimePoint sendFrom{};  // after the pause of a failure
    // Closed once the worker is done with the connection: the answer sent whole, the peer
    // gone, or no answer made. The loop sends the rest of an answer only while it is open.
    net::Socket sock;
    bool workDone = false;    // a success: its work is committed, so the grace's end does not cut it
    bool unanswered = false;  // its outcome is not known: the connection closes without an answer
    AnswerRoom::Held room;
  };

  using Open = std::map<std::uint64_t, Connection>;

  // A connection taken off the listen queue that found no place: held without its challenge
  // until one comes for it, or until `until`.
  struct Newcomer {
    std::uint64_t id;
    std::string address;
    net::Socket sock;
    TimePoint until;
  };

  void Loop();
  std::string RunLoop();
  net::Deadline BuildWait(net::Poller& poller, std::vector<std::uint64_t>& polled, std::size_t& listenerAt);
  bool AtOpenCap() const;
  bool Late(const Connection& c, TimePoint now) const;
  bool LineHasRoom() const;
  std::size_t Share() const;
  std::size_t RefusalPlaces() const;
  bool AtShare(const std::string& address) const;
  void AcceptWaiting();
  void Seat(net::Socket sock, const std::string& address);
  void SeatRefused(net::Socket sock, const std::string& address);
  bool Challenge(net::Socket sock, Connection& c);
  void Hold(net::Socket sock, const std::string& address);
  void SeatWaiting();
  bool MakeRoomFor(const std::string& address);
  Open::iterator OwnGivingWay(const PeerShares::Peer& peer);
  Open::iterator GivingWay(std::size_t newcomers);
  net::Deadline LetGoUnread();
  std::chrono::milliseconds UnreadAfter() const;
  void Serve(std::uint64_t id, Connection& c);
  bool ReadRequest(std::uint64_t id, Connection& c);
  void AnswerBusy(Connection& c);
  bool SendAnswer(Connection& c);
  void TakeAnswered();
  void ExpireConnections();
  bool BeginStopping();
  void ReadArrivedBeforeStop();
  void CutAtGraceEnd();
  bool StartWorkers();
  void EndWorkers();
  void Enqueue(Job job);
  void LookAgain();
  void Worker();
  bool NextJob(Job& job, PeerShares::Place& slot, TurnGate::Pass& turn);
  bool MayDispatch(Job& job, TimePoint now, std::unordered_set<std::string>& held, TimePoint& wake);
  Answered Answer(Job& job, AnswerClaim& claim, TurnGate::Pass& turn);
  Answered Refusal(const Job& job);
  void WaitForRoomAhead(Job& job);
  void BuildAgain(Job job, const AnswerClaim& claim);
  void PutBack(Job job);
  void SendAtOnce(Answered& answered);
  int Dispatch(const wire::_REQUEST_HEADER& header, const std::vector<char>& body, Reply& answer,
               clock::DateTime& answerTime, const std::string& address, TurnGate::Pass& turn);

  CDBAccess& m_dba;
  ServerSettings m_settings;
  net::Listener m_listener;
  std::uint16_t m_port = 0;
  net::WakeEvent m_wake;
  std::thread m_loop;
  std::function<void(const std::string&)> m_monitor;

  // Shared by the loop and the workers; before m_open and m_answered, whose answers give
  // back into it. Its call back takes m_mutex, which goes before it: every answer has given
  // back by the end of Stop.
  AnswerRoom m_room;

  // Touched only by the loop thread.
  std::atomic<long long> m_bodyBytesHeld{0};  // before m_open: shares give back into it
  PeerShares m_peers;                         // before m_open: places give back into it
  PeerShares m_refusing;                      // the same of the connections refused at the cap
  Open m_open;
  RequestLine<Newcomer> m_newcomers;
  std::uint64_t m_nextId = 1;
  TimePoint m_acceptResume{};  // accepting failed (no descriptors): rest until then
  bool m_listenerClosed = false;
  bool m_graceOver = false;

  // Shared between the loop and the workers, under m_mutex.
  std::mutex m_mutex;
  std::condition_variable m_jobQueued;  // or a slot, a turn or room came back, or the workers are to end
  PeerShares m_atWork;                  // the slots each address holds
  const FairPlaces m_slotShares;
  RequestLine<Job> m_ready;         // read whole, waiting for a slot
  std::deque<Answered> m_answered;  // dispatched, for the loop to send
  bool m_workersEnding = false;
  std::atomic<bool> m_answersCut{false};  // the grace is over: workers send only what was done
  AnswerSizes m_sizes;                    // the loop asks, the workers learn
  std::vector<std::thread> m_workers;     // the slots; touched only by Start and Stop
  bool m_stopping = false;
  TimePoint m_graceEnd{};
  std::function<void()> m_onGraceEnd;
};

}  // namespace velk::server
