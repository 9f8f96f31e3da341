// The connection exchange over real TCP against the real core: challenge, header, body,
// answer, and every way a connection is dropped without an answer.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "platform/clock/test_time.h"
#include "platform/net/descriptor_limit.h"
#include "platform/net/poller.h"
#include "platform/store/record_reader.h"
#include "platform/text/gbk.h"
#include "server/core/answer_buffers.h"
#include "server/core/answer_room.h"
#include "server/core/tests/raw_client.h"
#include "server/core/writing_requests.h"
#include "server/testing/base_record_requests.h"
#include "server/testing/from_address.h"
#include "server/testing/test_server.h"
#include "wire/answer_header.h"
#include "wire/codes.h"
#include "wire/member_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kEchoRequest = 70001;       // answers the body back, status = its length
constexpr int kOkRequest = 70002;         // answers 0 with an empty body
constexpr int kNoBodyRequest = 70003;     // 0 when the body is an empty, readable buffer
constexpr int kSlowRequest = 70004;       // holds the dispatcher for 300 ms
constexpr int kHeldRequest = 70005;       // holds its slot until the gate opens
constexpr int kThreadRequest = 70006;     // answers the id of the thread that dispatched it
constexpr int kBookRequest = 70007;       // answers kBookBytes, more than a peer's buffer takes at once
constexpr int kGrowingRequest = 70009;    // answers rows of 1 KiB, as many as its body says, one by one
constexpr int kStrayBookRequest = 70010;  // writes, missing from the writing list, then answers a book
constexpr int kOrderRequest = 70011;      // notes its body in the order the handlers ran (g_ran)
constexpr int kHeldBookRequest = 70012;   // builds kHeldBookBytes, then holds its slot until the gate opens
constexpr int kBookBytes = 6 << 20;
constexpr int kHeldBookBytes = 128 << 10;  // more than a small answer
constexpr int kStrayBookBytes = 256 << 10;

int Echo(server::RequestContext& ctx) {
  ctx.reply.body().assign(ctx.body.data(), ctx.body.data() + ctx.body.size());
  return static_cast<int>(ctx.body.size());
}

int Ok(server::RequestContext&) { return 0; }

int WhichThread(server::RequestContext&) { return static_cast<int>(::gettid()); }

int Book(server::RequestContext& ctx) {
  ctx.reply.Records(1, kBookBytes);
  for (int i = 0; i < kBookBytes; i += 4096) ctx.reply.body()[static_cast<std::size_t>(i)] = static_cast<char>(i >> 12);
  return 1;
}

// What the handlers of kGrowingRequest did: how many began and ended, the most bytes one of
// them had built while g_othersHold was set, and the bytes of the answers built and not
// dropped (those ended by a stop of their building are taken off again), at most.
struct Growing {
  std::atomic<int> began{0}, ended{0};
  std::atomic<bool> othersHold{false};
  std::atomic<long long> builtWhileOthersHold{0};
  std::atomic<long long> alive{0}, mostAlive{0};
  void Reset() {
    began = ended = 0;
    othersHold = false;
    builtWhileOthersHold = alive = mostAlive = 0;
  }
  static void Raise(std::atomic<long long>& most, long long value) {
    long long seen = most.load();
    while (value > seen && !most.compare_exchange_weak(seen, value)) {
    }
  }
} g_growing;

int GrowingBook(server::RequestContext& ctx) {
  constexpr int kRow = 1024;
  const int rows = std::atoi(std::string(ctx.body.data(), ctx.body.size()).c_str());
  struct Count {
    long long built = 0;
    bool whole = false;
    Count() { ++g_growing.began; }
    ~Count() {
      if (!whole) g_growing.alive -= built;
      ++g_growing.ended;
    }
  } count;
  for (int i = 0; i < rows; ++i) {
    ctx.reply.AddRecord(kRow).Int(0, 8, i);
    count.built += kRow;
    Growing::Raise(g_growing.mostAlive, g_growing.alive += kRow);
    if (g_growing.othersHold) Growing::Raise(g_growing.builtWhileOthersHold, ctx.reply.length());
  }
  count.whole = true;
  return rows;
}

// A query that writes, though the writing list misses it, and answers a book.
int StrayBook(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
  ctx.reply.Records(1, kStrayBookBytes);
  return 1;
}

// The bodies of the kOrderRequests run, in the order they ran.
struct Ran {
  std::mutex mutex;
  std::vector<std::string> bodies;
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex);
    bodies.clear();
  }
} g_ran;

int NoteTheOrder(server::RequestContext& ctx) {
  std::lock_guard<std::mutex> lock(g_ran.mutex);
  g_ran.bodies.emplace_back(ctx.body.data(), ctx.body.size());
  return 0;
}

int NoBody(server::RequestContext& ctx) { return ctx.body.data() != nullptr && ctx.body.size() == 0 ? 0 : -1; }

std::atomic<bool> g_slowEntered{false};
int Slow(server::RequestContext& ctx) {
  g_slowEntered = true;
  std::this_thread::sleep_for(300ms);
  ctx.reply.SetReplyMessage("done");
  return 1;
}

// The gate of kHeldRequest: requests inside it, and whether it is open.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0;
  bool open = false;
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex);
    inside = 0;
    open = false;
  }
  void WaitForInside(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return inside >= n; });
  }
  // The same, 10 s at most; false when fewer came in by then.
  bool UntilInside(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return inside >= n; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
} g_gate;

int Held(server::RequestContext&) {
  std::unique_lock<std::mutex> lock(g_gate.mutex);
  ++g_gate.inside;
  g_gate.changed.notify_all();
  g_gate.changed.wait(lock, [] { return g_gate.open; });
  return 0;
}

// A book: its answer is built whole before it waits at the gate.
int HeldBook(server::RequestContext& ctx) {
  ctx.reply.Records(1, kHeldBookBytes);
  return Held(ctx);
}

void AddExchangeHandlers(server::HandlerTable& t) {
  t.Add(kEchoRequest, Echo);
  t.Add(kOkRequest, Ok);
  t.Add(kNoBodyRequest, NoBody);
  t.Add(kSlowRequest, Slow);
  t.Add(kHeldRequest, Held);
  t.Add(kThreadRequest, WhichThread);
  t.Add(kBookRequest, Book);
  t.Add(kGrowingRequest, GrowingBook);
  t.Add(kStrayBookRequest, StrayBook);
  t.Add(kOrderRequest, NoteTheOrder);
  t.Add(kHeldBookRequest, HeldBook);
}

server::ServerSettings WithMaxConnections(int n) {
  server::ServerSettings s;
  s.maxConnections = n;
  return s;
}

// A client that has sent its whole request.
bool SendRequest(RawClient& c, TestServer& server, int requestNo, const std::vector<char>& body = {},
                 const std::string& from = "127.0.0.1") {
  if (!c.ConnectFrom(from, server.requestPort())) return false;
  wire::RequestHeaderFields f = server.Header(requestNo);
  f.bodyLength = static_cast<long long>(body.size());
  std::vector<char> bytes = RawClient::Scrambled(c.Plain(f));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return c.Send(bytes);
}

// Peers on `from` that connect and send nothing, opened in batches without waiting on any
// one of them; each batch is given until `by` to be taken off the listen queue. A server that
// stops accepting leaves the rest connecting: this never waits past `by`.
std::vector<net::Socket> ConnectIdlePeers(const std::string& from, std::uint16_t port, int count,
                                          Clock::time_point by) {
  constexpr int kBatch = 64;
  std::vector<net::Socket> peers;
  for (int first = 0; first < count; first += kBatch) {
    for (int i = first; i < std::min(count, first + kBatch); ++i) {
      net::Socket s = StartConnectFrom(from, port);
      if (!s.valid()) return peers;
      peers.push_back(std::move(s));
    }
    for (std::size_t i = static_cast<std::size_t>(first); i < peers.size(); ++i) {
      net::Poller one;
      one.Add(peers[i].fd(), true);  // the challenge byte: the server has taken it
      one.Wait(net::Deadline::At(by));
    }
  }
  return peers;
}

// The clock stands still from before the server's start: every query's clock step finds its
// second stored, so that a query held in its handler holds its turn on a read snapshot
// rather than storing a new second first, or taking the serial road where that cannot be.
class StillClock {
 public:
  StillClock() { clock::PinClock(clock::At(2024, 3, 15, 10)); }
  ~StillClock() { clock::SetClockForTesting({}); }
  StillClock(const StillClock&) = delete;
  StillClock& operator=(const StillClock&) = delete;
};

class RequestExchange : public ::testing::Test {
 protected:
  TestServer server{{}, AddExchangeHandlers};
};

// Pins the opening of the exchange: exactly one challenge byte, then the server waits.
TEST_F(RequestExchange, SendsOneChallengeByteOnConnectAndThenWaits) {
  RawClient c;
  ASSERT_TRUE(c.Connect(server.requestPort()));
  EXPECT_EQ(c.sock.WaitReadable(200), net::IoStatus::Timeout);
}

// A header scrambled for another challenge must be dropped silently: no answer, nothing
// shown in the monitor.
TEST_F(RequestExchange, ClosesAHeaderWithAWrongCheckByteWithoutAnswerOrMonitorLine) {
  RawClient c;
  ASSERT_TRUE(c.Connect(server.requestPort()));
  PlainHeader plain = c.Plain(server.Header(kOkRequest));
  plain[offsetof(wire::_REQUEST_HEADER, Check)] ^= 0x01;
  ASSERT_TRUE(c.Send(RawClient::Scrambled(plain)));
  EXPECT_TRUE(c.ClosedWithoutAnswer());
  EXPECT_TRUE(server.MonitorLines().empty());
}

// Unknown numbers get -99 with the GBK message, 100 ms late (a guessing client is slowed).
TEST_F(RequestExchange, AnswersAnUnknownNumberMinus99AfterThePause) {
  const auto start = Clock::now();
  const RawAnswer a = server.Request(69999);
  const auto elapsed = Clock::now() - start;
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, wire::RESULT_NO_FUNCTION);
  const std::string gbk(a.body.begin(), a.body.end());
  EXPECT_EQ(gbk, text::Utf8ToGbk("无此功能号！") + std::string(1, '\0'));
  EXPECT_GE(elapsed, 100ms);
  EXPECT_TRUE(server.Notices().empty());
}

// Clients send the header in one call, but TCP may deliver it in pieces: the server must
// keep reading until all 126 bytes are there.
TEST_F(RequestExchange, ServesAHeaderThatArrivesInSeveralPieces) {
  RawClient c;
  ASSERT_TRUE(c.Connect(server.requestPort()));
  const std::vector<char> bytes = RawClient::Scrambled(c.Plain(server.Header(kOkRequest)));
  const std::size_t cuts[] = {0, 1, 60, 125, 126};
  for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) {
    ASSERT_TRUE(c.Send(bytes, cuts[i], cuts[i + 1] - cuts[i]));
    std::this_thread::sleep_for(20ms);
  }
  const RawAnswer a = c.ReadAnswer();
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, 0);
  EXPECT_TRUE(a.body.empty());
}

// A body length that is not plain digits, or above the cap, must never make the server
// allocate or wait for it: the connection is closed without an answer.
TEST_F(RequestExchange, ClosesMalformedOrOversizedBodyLengthsWithoutAnswer) {
  for (const char* length : {"12a", "-5", " 5", "+5", "", "16777217", "99999999999"}) {
    SCOPED_TRACE(length);
    RawClient c;
    ASSERT_TRUE(c.Connect(server.requestPort()));
    PlainHeader plain = c.Plain(server.Header(kEchoRequest));
    c.SetBodyLengthText(plain, length);
    ASSERT_TRUE(c.Send(RawClient::Scrambled(plain)));
    EXPECT_TRUE(c.ClosedWithoutAnswer());
  }
  EXPECT_TRUE(server.MonitorLines().empty());
}

// A body larger than one read (20480 bytes) must reach the handler whole and in order, and
// an answer of the same size must reach the client whole.
TEST_F(RequestExchange, ReadsAFiftyThousandByteBodyWholeAndAnswersItWhole) {
  std::vector<char> body(50000);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251);
  const RawAnswer a = server.Request(kEchoRequest, body);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, 50000);
  EXPECT_EQ(a.body, body);
}

// An answer larger than the peer's buffer was sent to its end by the request loop, which then
// freed its memory: every such book was written into fresh megabytes that the system faulted
// in and zeroed again, and its header was put in front of it by copying the whole book. It
// now arrives byte for byte and leaves its memory to the next answer, as a small one does.
TEST_F(RequestExchange, AnAnswerLargerThanThePeersBufferArrivesWholeAndLeavesItsMemoryToTheNext) {
  server::AnswerBuffers::Shared().Release();
  RawClient c;
  ASSERT_TRUE(c.Connect(server.requestPort()));
  const int small = 64 * 1024;  // so that the worker cannot hand the whole book to the kernel
  ASSERT_EQ(::setsockopt(c.sock.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  wire::RequestHeaderFields f = server.Header(kBookRequest);
  ASSERT_TRUE(c.Send(RawClient::Scrambled(c.Plain(f))));
  const RawAnswer book = c.ReadAnswer();
  ASSERT_TRUE(book.ok);
  EXPECT_EQ(book.status, 1);
  ASSERT_EQ(book.body.size(), static_cast<std::size_t>(kBookBytes));
  std::vector<char> expected(kBookBytes, '\0');
  for (int i = 0; i < kBookBytes; i += 4096) expected[static_cast<std::size_t>(i)] = static_cast<char>(i >> 12);
  EXPECT_TRUE(book.body == expected);
  // The loop gives the buffer back once it has sent the last bytes, which the client may
  // read first. The next answer that needs as much takes it (the smaller buffers the book
  // grew out of are kept too, for smaller answers).
  std::vector<char> kept;
  for (const auto until = Clock::now() + 10s; kept.capacity() < static_cast<std::size_t>(kBookBytes);) {
    kept = server::AnswerBuffers::Shared().TakeAtLeast(kBookBytes);
    if (kept.capacity() >= static_cast<std::size_t>(kBookBytes) || Clock::now() >= until) break;
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_GE(kept.capacity(), static_cast<std::size_t>(kBookBytes)) << "the book's memory was not kept";
}

// Handlers read bodies through the bounded reader; with no body it must still point at
// readable memory.
TEST_F(RequestExchange, HandsARequestWithoutBodyAnEmptyReadableBuffer) {
  const RawAnswer a = server.Request(kNoBodyRequest);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, 0);
}

// The monitor shows who asked for what, but never the password; the GBK user name must
// come out as readable UTF-8.
TEST_F(RequestExchange, MonitorLineShowsTheHeaderWithThePasswordMasked) {
  server.userName = "张三";
  server.password = "secret12";
  ASSERT_TRUE(server.Request(kOkRequest).ok);
  const std::vector<std::string> lines = server.MonitorLines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\d{8} \d\d:\d\d:\d\d 收到请求包：\[)"))) << line;
  EXPECT_EQ(line.back(), ']');
  EXPECT_NE(line.find("张三"), std::string::npos) << line;
  EXPECT_NE(line.find("70002"), std::string::npos) << line;
  EXPECT_EQ(line.find("secret12"), std::string::npos) << line;
  EXPECT_NE(line.find(std::string(20, '*')), std::string::npos) << line;
}

// A slot is held only while a request is dispatched: with every slot taken, a further
// connection still gets its challenge and its request is read, and it is answered as soon
// as a slot frees.
TEST(RequestExchangeCap, ARequestReadWholeWaitsForAFreeSlotAndIsServedWhenOneFrees) {
  TestServer server(WithMaxConnections(2), AddExchangeHandlers);
  g_gate.Reset();
  RawClient a, b, c;
  ASSERT_TRUE(SendRequest(a, server, kHeldRequest));
  ASSERT_TRUE(SendRequest(b, server, kHeldRequest));
  // One holds the database, the other waits for it: both are dispatched (monitor lines).
  g_gate.WaitForInside(1);
  while (server.MonitorLines().size() < 2) std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(SendRequest(c, server, kOkRequest));  // its challenge came at once
  EXPECT_EQ(c.sock.WaitReadable(300), net::IoStatus::Timeout);
  EXPECT_EQ(server.MonitorLines().size(), 2u);
  g_gate.Open();
  const RawAnswer answer = c.ReadAnswer();
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.status, 0);
  EXPECT_TRUE(a.ReadAnswer().ok);
  EXPECT_TRUE(b.ReadAnswer().ok);
}

// 150 big books from one address took every slot, and a save from another address waited
// in line for dozens of them to end (12-35 s); later one address held three slots in four,
// and two addresses held them all. One address holds half the slots at most, and the last
// quarter is kept for addresses that hold none: with its requests at work in half the slots
// and more of its own in line ahead, a request from a second address takes a slot, and one
// from a third the last, while the first's wait.
TEST(RequestExchangeCap, OneAddressHoldsHalfTheSlotsAndAnAddressThatHoldsNoneTakesTheLast) {
  server::ServerSettings settings = WithMaxConnections(4);
  settings.queriesAtOnce = 4;
  const StillClock still;
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  RawClient held[4], second, third;
  for (RawClient& c : held) ASSERT_TRUE(SendRequest(c, server, kHeldRequest));
  g_gate.WaitForInside(2);
  while (server.requests().lineCounts().waiting < 2) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(SendRequest(second, server, kHeldRequest, {}, "127.0.0.2"));
  g_gate.WaitForInside(3);
  ASSERT_TRUE(SendRequest(third, server, kOkRequest, {}, "127.0.0.3"));
  const RawAnswer answer = third.ReadAnswer(10000);
  int inside = 0;
  {
    std::lock_guard<std::mutex> lock(g_gate.mutex);
    inside = g_gate.inside;
  }
  const std::size_t waiting = server.requests().lineCounts().waiting;
  g_gate.Open();
  ASSERT_TRUE(answer.ok) << "the third address waited for a slot";
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(inside, 3);
  EXPECT_EQ(waiting, 2u);
  for (RawClient& c : held) EXPECT_TRUE(c.ReadAnswer().ok);
  EXPECT_TRUE(second.ReadAnswer().ok);
}

// Waits until `count` requests read whole wait in line for a slot or for their query turn.
void UntilWaiting(TestServer& server, std::size_t count) {
  while (server.requests().lineCounts().waiting < count) std::this_thread::sleep_for(1ms);
}

// With 150 big books from each of two addresses, 62 of the 64 workers were at a query, 56 of
// them asleep waiting for its turn, and none was free for a 9-byte year list or a save of a
// third address (4.4 s). A query takes a slot only with its turn: with the one turn held and
// two more queries of the same address waiting for it, they hold no slot, and a sign-in on
// another address takes the other and is answered while they wait.
TEST(RequestExchangeCap, AQueryWaitingForItsTurnHoldsNoSlot) {
  server::ServerSettings settings = WithMaxConnections(2);
  settings.queriesAtOnce = 1;
  const StillClock still;
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  RawClient held[3];
  for (RawClient& c : held) ASSERT_TRUE(SendRequest(c, server, kHeldRequest));
  g_gate.WaitForInside(1);
  UntilWaiting(server, 2);
  const std::size_t atWork = server.requests().lineCounts().atWork;
  const RawAnswer login =
      RawRequestFrom("127.0.0.2", server.requestPort(), server.Header(wire::REQ_LOGIN, '4'), {}, 10000);
  g_gate.Open();
  EXPECT_EQ(atWork, 1u) << "a query waiting for its turn held a slot";
  ASSERT_TRUE(login.ok) << "the sign-in found no free slot";
  EXPECT_EQ(login.status, 1);
  for (RawClient& c : held) EXPECT_TRUE(c.ReadAnswer().ok);
}

// The requests in line were served in the order they came, and a query that waited for its
// turn on a worker was let in by the turns of the query gate only: a busy address's queries
// that came first went first. With one address's queries in line for the one turn, a query
// of an address that holds nothing is the next served, and the busy address's keep their
// order.
TEST(RequestExchangeCap, AnAddressThatHoldsNothingIsServedBeforeABusyAddresssLine) {
  server::ServerSettings settings = WithMaxConnections(8);
  settings.queriesAtOnce = 1;
  const StillClock still;
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  g_ran.Reset();
  RawClient held, busy[3], newcomer;
  ASSERT_TRUE(SendRequest(held, server, kHeldRequest));
  g_gate.WaitForInside(1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SendRequest(busy[i], server, kOrderRequest, {'a', static_cast<char>('0' + i)}));
    UntilWaiting(server, static_cast<std::size_t>(i) + 1);
  }
  ASSERT_TRUE(SendRequest(newcomer, server, kOrderRequest, {'b'}, "127.0.0.2"));
  UntilWaiting(server, 4);
  g_gate.Open();
  EXPECT_TRUE(held.ReadAnswer().ok);
  for (RawClient& c : busy) EXPECT_TRUE(c.ReadAnswer().ok);
  EXPECT_TRUE(newcomer.ReadAnswer().ok);
  std::lock_guard<std::mutex> lock(g_ran.mutex);
  EXPECT_EQ(g_ran.bodies, (std::vector<std::string>{"b", "a0", "a1", "a2"}));
}

// 64 or 150 addresses each holding two unread 5.9 MiB books held every query turn, and a year
// list of another address got no answer in 30 s: any address that held no turn could take
// one, so that as many addresses as turns held them all. With books of four addresses at
// work in both turns and in line for them, a year list of a fifth is answered at once, on a
// turn beyond the processors that only small answers take, while the books hold both.
TEST(RequestExchangeCap, AYearListIsAnsweredWhileBooksOfManyAddressesHoldEveryTurn) {
  server::ServerSettings settings = WithMaxConnections(16);
  settings.queriesAtOnce = 2;
  const StillClock still;
  TestServer server(settings, AddExchangeHandlers);
  const RawAnswer alone = server.Request(wire::REQ_YEAR_LIST);
  ASSERT_TRUE(alone.ok);
  g_gate.Reset();
  RawClient books[4];
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(SendRequest(books[i], server, kHeldBookRequest, {}, "127.0.0." + std::to_string(2 + i)));
  g_gate.WaitForInside(2);
  UntilWaiting(server, 2);
  const RawAnswer list =
      RawRequestFrom("127.0.0.9", server.requestPort(), server.Header(wire::REQ_YEAR_LIST), {}, 5000);
  int inside = 0;
  {
    std::lock_guard<std::mutex> lock(g_gate.mutex);
    inside = g_gate.inside;
  }
  g_gate.Open();
  ASSERT_TRUE(list.ok) << "the year list waited for the books";
  EXPECT_EQ(list.status, alone.status);
  EXPECT_EQ(list.body, alone.body);
  EXPECT_EQ(inside, 2) << "the books did not hold both turns meanwhile";
  for (RawClient& c : books) {
    const RawAnswer a = c.ReadAnswer();
    EXPECT_TRUE(a.ok && a.status == 0 && a.body.size() == std::size_t{kHeldBookBytes}) << a.status;
  }
}

// An office behind one address got half the query turns when it was alone on the server.
// Alone, an address's queries take every turn (127.0.0.1, which the test server signed in
// from: no other address has asked).
TEST(RequestExchangeCap, AnAddressAloneOnTheServerTakesEveryTurn) {
  server::ServerSettings settings = WithMaxConnections(16);
  settings.queriesAtOnce = 4;
  const StillClock still;
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  RawClient held[4];
  for (RawClient& c : held) ASSERT_TRUE(SendRequest(c, server, kHeldRequest));
  const bool allIn = g_gate.UntilInside(4);
  g_gate.Open();
  EXPECT_TRUE(allIn) << "the address alone held fewer than every turn";
  for (RawClient& c : held) EXPECT_TRUE(c.ReadAnswer().ok);
}

// Each request used to get a thread of its own, made and ended around it (10,002 threads
// for 10,002 requests), which cost more than a trivial request itself. The dispatch
// workers are made once: requests in a row are dispatched on no more threads than slots.
TEST(RequestExchangeCap, RequestsAreDispatchedOnAFixedSetOfWorkers) {
  TestServer server(WithMaxConnections(3), AddExchangeHandlers);
  std::set<int> threads;
  for (int i = 0; i < 30; ++i) {
    const RawAnswer a = server.Request(kThreadRequest);
    ASSERT_TRUE(a.ok);
    threads.insert(a.status);
  }
  EXPECT_LE(threads.size(), 3u);
}

// An answer the worker sent whole is done with, and its connection's place goes to the next
// at once. The first version of the gathered send took an answer whose body had gone back to
// the buffers for one still being sent: its connection held its place, with no socket,
// until its answer deadline (100 s), so a client that asked more often than there were
// places was closed unanswered after a few requests (half the mixed load at 64 clients).
TEST(RequestExchangeCap, EachConnectionAnsweredWholeGivesItsPlaceBackAtOnce) {
  server::ServerSettings settings;
  settings.maxOpenConnections = 4;
  TestServer server(settings, AddExchangeHandlers);
  const std::vector<char> body(100, 'x');
  for (int i = 0; i < 20; ++i) {
    // The client has the whole answer a moment before the server has counted its connection
    // as ended, so the next one may meet the last one's place for that moment and be closed;
    // it asks again, as a client does. A place held until its deadline refuses it each time.
    RawAnswer a = server.Request(kEchoRequest, body);
    for (int again = 0; !a.ok && again < 20; ++again) {
      std::this_thread::sleep_for(50ms);
      a = server.Request(kEchoRequest, body);
    }
    ASSERT_TRUE(a.ok) << "request " << i;
    EXPECT_EQ(a.body, body);
  }
}

// 64 peers that announced a body and drip it a byte at a time, and 64 that connected and
// said nothing, used to hold all 64 slots: a well-formed request then waited for as long
// as they dripped (each byte restarted a 100-second wait). It must be answered while they
// are all still connected, and each of them is cut at its whole-request deadline.
TEST(RequestExchangeSlowPeers, DrippingAndIdlePeersDelayNoRequestAndAreCutAtTheirDeadline) {
  server::ServerSettings settings;
  settings.requestDeadlineMs = 4000;
  TestServer server(settings, AddExchangeHandlers);
  constexpr int kPeers = 64;
  std::vector<std::unique_ptr<RawClient>> drippers, idle;
  for (int i = 0; i < kPeers; ++i) {
    drippers.push_back(std::make_unique<RawClient>());
    RawClient& d = *drippers.back();
    ASSERT_TRUE(d.Connect(server.requestPort())) << i;
    wire::RequestHeaderFields f = server.Header(kEchoRequest);
    f.bodyLength = 1000;
    ASSERT_TRUE(d.Send(RawClient::Scrambled(d.Plain(f))));
    idle.push_back(std::make_unique<RawClient>());
    ASSERT_TRUE(idle.back()->Connect(server.requestPort())) << i;
  }
  const auto connected = Clock::now();
  std::atomic<bool> stop{false};
  std::thread drip([&] {
    while (!stop) {
      for (auto& d : drippers) d->sock.SendNow("x", 1);
      std::this_thread::sleep_for(100ms);
    }
  });

  const RawAnswer answer = server.Request(kOkRequest);
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.status, 0);
  for (auto* peers : {&drippers, &idle})
    for (auto& p : *peers) EXPECT_EQ(p->sock.WaitReadable(0), net::IoStatus::Timeout) << "cut before its deadline";

  for (auto* peers : {&drippers, &idle})
    for (auto& p : *peers) EXPECT_TRUE(p->ClosedWithoutAnswer(20000));
  EXPECT_GE(Clock::now() - connected, 3900ms);
  stop = true;
  drip.join();
}

// 600 peers that connected and sent nothing held every one of the 512 open connections:
// a signed-in client's request waited in the listen queue until they reached their 100 s
// wait (97 s), and with 2,000 of them it was not answered at all. The idle peers of one
// address hold its share of the places, the one held longest giving way to the next of them
// once it is late (a second without its header), so a request on another address is answered
// as it is without them. On the client's own address the idle ones were let push out a
// connection whose header was still on its way, as they did an office's own requests; now
// one rule holds for both, and an address's own flood keeps it waiting as it does.
TEST(RequestExchangeSlowPeers, TwoThousandIdlePeersDelayNoSignedInRequest) {
  constexpr int kIdle = 2000;
  // The peers' descriptors and the server's share this process.
  if (net::RaiseOpenFileLimit() < kIdle + 1024)
    GTEST_SKIP() << "the open-file limit is too low for " << kIdle << " peers";
  TestServer server;
  const RawAnswer alone = server.Request(wire::REQ_YEAR_LIST);
  ASSERT_TRUE(alone.ok);
  std::vector<net::Socket> idle = ConnectIdlePeers("127.0.0.2", server.requestPort(), kIdle, Clock::now() + 3s);
  ASSERT_EQ(idle.size(), static_cast<std::size_t>(kIdle));
  const RawAnswer crowded = RawRequest(server.requestPort(), server.Header(wire::REQ_YEAR_LIST), {}, 5000);
  ASSERT_TRUE(crowded.ok);
  EXPECT_EQ(crowded.status, alone.status);
  char challenge;
  std::size_t got = 0;
  ASSERT_EQ(idle.front().RecvSome(&challenge, 1, 0, got), net::IoStatus::Ok);
  EXPECT_EQ(idle.front().RecvSome(&challenge, 1, 5000, got), net::IoStatus::Closed)
      << "the longest held kept its place";
}

// Each 20 KiB piece of an answer used to get a fresh 100 s, so a peer that took its answer
// slowly held it for ever. The whole answer has one deadline: a peer that has not taken it
// by then is cut, and gets only what was already handed to the network.
TEST(RequestExchangeSlowPeers, AnAnswerNotTakenByItsDeadlineIsCut) {
  server::ServerSettings settings;
  settings.answerDeadlineMs = 300;
  TestServer server(settings, AddExchangeHandlers);
  const std::vector<char> body(server::kMaxBodyLength, 'a');
  RawClient c;
  ASSERT_TRUE(c.Connect(server.requestPort()));
  const int small = 64 * 1024;  // so that the kernel cannot take the whole answer for us
  ASSERT_EQ(::setsockopt(c.sock.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  wire::RequestHeaderFields f = server.Header(kEchoRequest);
  f.bodyLength = static_cast<long long>(body.size());
  std::vector<char> bytes = RawClient::Scrambled(c.Plain(f));
  bytes.insert(bytes.end(), body.begin(), body.end());
  ASSERT_TRUE(c.Send(bytes));
  // Once the answer has begun (reading and echoing 16 MiB takes a busy machine a while),
  // its deadline passes while nothing is read.
  ASSERT_EQ(c.sock.WaitReadable(20000), net::IoStatus::Ok);
  std::this_thread::sleep_for(1s);
  std::vector<char> got(body.size() + wire::kAnswerHeaderSize);
  std::size_t count = 0;
  EXPECT_EQ(c.sock.RecvAll(got.data(), got.size(), 20000, &count), net::IoStatus::Closed);
  EXPECT_LT(count, got.size());
}

// Reading bodies takes no slot, so the slots no longer bound the memory that bodies hold:
// the bodies held at once have a bound of their own. A body that would pass it is dropped
// without an answer; once the bodies held are answered, the room is there again.
TEST(RequestExchangeSlowPeers, BodiesHeldAtOnceHaveABound) {
  server::ServerSettings settings;
  settings.maxBodyBytesHeld = 100000;
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  const std::vector<char> body(60000, 'b');
  RawClient held, refused, later;
  ASSERT_TRUE(SendRequest(held, server, kHeldRequest, body));
  g_gate.WaitForInside(1);  // its body is read whole and held until it is answered
  ASSERT_TRUE(SendRequest(refused, server, kEchoRequest, body));
  EXPECT_TRUE(refused.ClosedWithoutAnswer());
  g_gate.Open();
  ASSERT_TRUE(held.ReadAnswer().ok);
  ASSERT_TRUE(SendRequest(later, server, kEchoRequest, body));
  const RawAnswer answer = later.ReadAnswer();
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.body, body);
}

// Stop must not wait out the 100-second read of a client that connected and went quiet.
TEST(RequestExchangeStop, StopDropsAClientThatSendsNothing) {
  TestServer server({}, AddExchangeHandlers);
  RawClient idle;
  ASSERT_TRUE(idle.Connect(server.requestPort()));
  const auto start = Clock::now();
  server.Stop();
  EXPECT_LT(Clock::now() - start, 20s);  // far below the read time-out
  EXPECT_TRUE(idle.ClosedWithoutAnswer(1000));
}

// A request already in the dispatcher when the server stops is finished and answered.
TEST(RequestExchangeStop, StopLetsARunningRequestFinishAndAnswer) {
  TestServer server({}, AddExchangeHandlers);
  g_slowEntered = false;
  RawAnswer answer;
  std::thread client([&] { answer = server.Request(kSlowRequest); });
  while (!g_slowEntered) std::this_thread::sleep_for(5ms);
  server.Stop();
  client.join();
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.status, 1);
  EXPECT_EQ(answer.Message(), "done");
}

// How a signed-in client on 127.0.0.1 fared, one request after another, while another
// address flooded the server.
struct ClientFigures {
  int asked = 0;
  int answered = 0;  // within kClientPatience
  Clock::duration slowest{};
  std::string Text() const {
    return std::to_string(answered) + " of " + std::to_string(asked) + " requests answered within 1 s, slowest " +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()) + " ms";
  }
};
constexpr auto kClientPatience = 1s;

ClientFigures AskOneAfterAnother(TestServer& server, int count) {
  ClientFigures f;
  for (; f.asked < count; ++f.asked) {
    const auto start = Clock::now();
    const RawAnswer a = RawRequest(server.requestPort(), server.Header(kOkRequest), {}, 1000);
    const auto took = Clock::now() - start;
    f.slowest = std::max(f.slowest, took);
    if (a.ok && a.status == 0 && took <= kClientPatience) ++f.answered;
  }
  return f;
}

// Connections from `from` that each get their challenge and send a whole, well-formed
// header announcing a body they never send (a user the server does not know, a wrong
// password); those that get no challenge by `by` stay connected, silent.
std::vector<RawClient> AnnounceBodiesNeverSent(std::uint16_t port, const std::string& from, int count,
                                               Clock::time_point by) {
  std::vector<RawClient> peers(static_cast<std::size_t>(count));
  for (RawClient& p : peers) p.sock = StartConnectFrom(from, port);
  for (RawClient& p : peers) {
    if (p.sock.RecvAll(&p.challenge, 1, net::Deadline::At(by)) != net::IoStatus::Ok) continue;
    wire::RequestHeaderFields f = ClientHeader(kEchoRequest, "nobody", "wrong");
    f.bodyLength = 1000;
    p.Send(RawClient::Scrambled(p.Plain(f)));
  }
  return peers;
}

server::ServerSettings WithOpenCap(int cap) {
  server::ServerSettings s;
  s.maxOpenConnections = cap;
  return s;
}

// 600 connections from one peer that each sent a whole header announcing a body and never
// sent it held all 512 places, since only connections short of their header gave way: a
// signed-in client's request waited 95-99 s. One address now holds its share of the places
// (half), so a client on another address finds one at once.
TEST(RequestExchangeFairShare, BodiesAnnouncedAndNeverSentFromOnePeerDelayNoClientOnAnotherAddress) {
  constexpr int kCap = 64, kPeers = 100;
  TestServer server(WithOpenCap(kCap), AddExchangeHandlers);
  ASSERT_TRUE(server.Request(kOkRequest).ok);
  // A second wave takes the places the first one's churn left free.
  const std::vector<RawClient> peers =
      AnnounceBodiesNeverSent(server.requestPort(), "127.0.0.2", kPeers, Clock::now() + 2s);
  const std::vector<RawClient> more =
      AnnounceBodiesNeverSent(server.requestPort(), "127.0.0.2", kCap / 2, Clock::now() + 500ms);
  const ClientFigures f = AskOneAfterAnother(server, 10);
  std::printf("%d peers on 127.0.0.2 announcing bodies (cap %d): %s\n", kPeers + kCap / 2, kCap, f.Text().c_str());
  EXPECT_EQ(f.answered, f.asked) << f.Text();
}

// A flood of bare connections (some 45,000 a second) made the server close signed-in
// clients between their challenge and its read of their header: each new connection took
// the place of the one longest without a whole header, judged by what the loop had read,
// and 18 of 100 requests were answered. The flood now pushes out only its own address's
// connections, and what a connection has sent is read before it is judged. The flood here
// comes in batches as fast as the server takes them (a faster one only fills the kernel's
// listen queue, whose drops no server can tell apart), and its newest connections stay
// open, silent. It runs until the client's last request is answered (reset when closed, so
// that its ports are not held in TIME_WAIT): with a number of connections for an end, it
// ended before the client's last request on a quick machine, and the test failed.
TEST(RequestExchangeFairShare, AFloodOfBareConnectionsFromOnePeerDelaysNoClientOnAnotherAddress) {
  constexpr int kCap = 64, kThreads = 2, kBatch = 32;
  constexpr auto kLongest = 60s;
  TestServer server(WithOpenCap(kCap), AddExchangeHandlers);
  ASSERT_TRUE(server.Request(kOkRequest).ok);
  std::atomic<bool> stop{false}, endedFirst{false};
  std::atomic<int> made{0};
  std::vector<std::thread> flood;
  const auto giveUp = Clock::now() + kLongest;
  const linger reset{1, 0};
  for (int t = 0; t < kThreads; ++t)
    flood.emplace_back([&] {
      std::vector<net::Socket> older, newer;
      while (!stop) {
        if (Clock::now() >= giveUp) {
          endedFirst = true;
          return;
        }
        older = std::move(newer);  // the batch before last closes
        newer.clear();
        net::Poller taken;
        for (int i = 0; i < kBatch; ++i) {
          newer.push_back(StartConnectFrom("127.0.0.2", server.requestPort()));
          if (newer.back().valid()) ::setsockopt(newer.back().fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
          taken.Add(newer.back().fd(), true);
        }
        for (std::size_t i = 0; i < taken.size(); ++i) newer[i].WaitReadable(200);
        made += kBatch;
      }
    });
  const auto began = Clock::now();
  while (made < 1000 && Clock::now() - began < 3s) std::this_thread::yield();
  const ClientFigures f = AskOneAfterAnother(server, 20);
  const int during = made;
  const auto lasted = Clock::now() - began;
  stop = true;
  for (std::thread& t : flood) t.join();
  const long long ms = std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count());
  std::printf("flood of %d bare connections from 127.0.0.2 in %lld ms (%lld a second, cap %d): %s\n", during, ms,
              during * 1000LL / ms, kCap, f.Text().c_str());
  EXPECT_EQ(f.answered, f.asked) << f.Text();
  EXPECT_FALSE(endedFirst) << "the flood ended before the client's last request";
}

// Bare connections from `from`, each begun as soon as the last one is and reset once
// kFloodHeld more are open, until `stop`: a flood that does not wait for the server.
void FloodUntilStopped(std::uint16_t port, const std::string& from, const std::atomic<bool>& stop,
                       std::atomic<int>& begun) {
  constexpr std::size_t kFloodHeld = 64;
  const linger reset{1, 0};
  std::deque<net::Socket> open;
  while (!stop) {
    net::Socket s = StartConnectFrom(from, port);
    if (s.valid()) ::setsockopt(s.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    open.push_back(std::move(s));
    if (open.size() > kFloodHeld) open.pop_front();
    ++begun;
  }
}

// Every place held by requests at work (four of 127.0.0.2, four of 127.0.0.3) kept the
// request loop from the listen queue: a flood of bare connections from 127.0.0.2 filled it,
// a client on 127.0.0.1 lost its connection attempts to the queue's overflow, a second each,
// and then waited behind the flood, each connection of which got its challenge, a look-up
// of its address and a walk over every connection held before it was closed at once. The
// loop now empties the queue at every round and judges the flood's address from the accept
// alone: what a full address may not keep in line is closed at once, with nothing done for
// it, and the client waits in line for the first place that comes free.
TEST(RequestExchangeFairShare, AFloodFromAFullAddressKeepsNoClientOnAnotherAddressFromTheFirstFreePlace) {
  server::ServerSettings settings = WithOpenCap(8);
  settings.queriesAtOnce = 16;  // the eight at work fit the half of the turns two addresses may hold
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  RawClient atWork[8];
  for (int i = 0; i < 8; ++i)
    ASSERT_TRUE(SendRequest(atWork[i], server, kHeldRequest, {}, i < 4 ? "127.0.0.2" : "127.0.0.3")) << i;
  g_gate.WaitForInside(8);
  std::atomic<bool> stop{false};
  std::atomic<int> begun{0};
  std::thread flood([&] { FloodUntilStopped(server.requestPort(), "127.0.0.2", stop, begun); });
  // More than the listen queue holds.
  const auto began = Clock::now();
  while (begun < 6000 && Clock::now() - began < 3s) std::this_thread::yield();
  std::thread placesComeBack([] {
    std::this_thread::sleep_for(300ms);
    g_gate.Open();
  });
  const ClientFigures f = AskOneAfterAnother(server, 5);
  const int during = begun;
  stop = true;
  flood.join();
  placesComeBack.join();
  std::printf("flood of %d bare connections from a full 127.0.0.2 (cap 8): %s\n", during, f.Text().c_str());
  EXPECT_EQ(f.answered, f.asked) << f.Text();
  for (RawClient& c : atWork) EXPECT_TRUE(c.ReadAnswer().ok);
}

// An office behind one address whose share of the places was held by its requests at work
// had a newcomer closed at once, just after its challenge, however soon a place came back:
// a signed-in program there got a closed connection at 0.00 s. A newcomer of a full
// address now waits for its place without its challenge, up to bodyLateMs, and is answered
// when a place comes back within that time; only one that finds none by then is closed.
TEST(RequestExchangeFairShare, ANewcomerOfAFullAddressWaitsForItsPlaceUpToTheBodysTimeLimit) {
  server::ServerSettings settings;
  settings.maxOpenConnectionsPerPeer = 2;
  settings.bodyLateMs = 500;
  TestServer server(settings, AddExchangeHandlers);
  for (const bool placeComesBack : {true, false}) {
    SCOPED_TRACE(placeComesBack ? "a place comes back" : "no place comes back");
    g_gate.Reset();
    RawClient atWork[2];
    for (RawClient& c : atWork) ASSERT_TRUE(SendRequest(c, server, kHeldRequest, {}, "127.0.0.2"));
    g_gate.WaitForInside(2);
    RawClient newcomer;
    newcomer.sock = ConnectFrom("127.0.0.2", server.requestPort());
    ASSERT_TRUE(newcomer.sock.valid());
    EXPECT_EQ(newcomer.sock.WaitReadable(200), net::IoStatus::Timeout) << "its challenge came before its place";
    if (placeComesBack) {
      g_gate.Open();
      ASSERT_EQ(newcomer.sock.RecvAll(&newcomer.challenge, 1, 5000), net::IoStatus::Ok);
      ASSERT_TRUE(newcomer.Send(RawClient::Scrambled(newcomer.Plain(server.Header(kOkRequest)))));
      const RawAnswer a = newcomer.ReadAnswer();
      ASSERT_TRUE(a.ok);
      EXPECT_EQ(a.status, 0);
    } else {
      EXPECT_TRUE(newcomer.ClosedWithoutAnswer(5000));
      g_gate.Open();
    }
    for (RawClient& c : atWork) EXPECT_TRUE(c.ReadAnswer().ok);
  }
}

// At its share of the places, a newcomer of an address took the place of one of the
// address's own whose header was still on its way (a header not whole proved nothing), while
// between addresses only a late one gave way: an office behind one address lost a request to
// its next one. One rule holds for both: with the address's two places held, one with part of
// its header sent and one with only its challenge, a newcomer of the same address waits for a
// place without its challenge, and all three are answered.
TEST(RequestExchangeFairShare, ANewcomerOfTheSameAddressNeverDropsAConnectionMidRequest) {
  server::ServerSettings settings;
  settings.maxOpenConnectionsPerPeer = 2;
  settings.bodyLateMs = 60 * 1000;  // nothing here comes late
  TestServer server(settings, AddExchangeHandlers);
  RawClient coming[2];
  std::vector<char> headers[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(coming[i].ConnectFrom("127.0.0.3", server.requestPort()));
    headers[i] = RawClient::Scrambled(coming[i].Plain(server.Header(kOkRequest)));
  }
  constexpr std::size_t kPart = 50;
  ASSERT_TRUE(coming[0].Send(headers[0], 0, kPart));
  RawClient newcomer;
  newcomer.sock = StartConnectFrom("127.0.0.3", server.requestPort());
  ASSERT_TRUE(newcomer.sock.valid());
  EXPECT_EQ(newcomer.sock.WaitReadable(300), net::IoStatus::Timeout) << "a connection mid-request gave way";
  ASSERT_TRUE(coming[0].Send(headers[0], kPart));
  ASSERT_TRUE(coming[1].Send(headers[1]));
  for (int i = 0; i < 2; ++i) {
    const RawAnswer a = coming[i].ReadAnswer();
    EXPECT_TRUE(a.ok && a.status == 0) << (i == 0 ? "its header in part" : "its challenge only") << ": dropped";
  }
  ASSERT_EQ(newcomer.sock.RecvAll(&newcomer.challenge, 1, 5000), net::IoStatus::Ok);
  ASSERT_TRUE(newcomer.Send(RawClient::Scrambled(newcomer.Plain(server.Header(kOkRequest)))));
  const RawAnswer a = newcomer.ReadAnswer();
  EXPECT_TRUE(a.ok && a.status == 0) << a.ok << " " << a.status;
}

// The places were full of connections that had each sent a whole header and no body: none
// of them gave way, so a new client waited in the listen queue for as long as they stayed
// (100 s a byte). A body not whole bodyLateMs after its header now gives way like a header
// not whole, the longest held first.
TEST(RequestExchangeFairShare, AtTheCapABodyThatComesLateGivesWayLikeAMissingHeader) {
  server::ServerSettings settings = WithOpenCap(8);
  settings.maxOpenConnectionsPerPeer = 8;  // all on one address: the cap itself is the test
  settings.bodyLateMs = 300;
  TestServer server(settings, AddExchangeHandlers);
  std::vector<RawClient> peers = AnnounceBodiesNeverSent(server.requestPort(), "127.0.0.1", 8, Clock::now() + 5s);
  // The sign-in's connection may still have held a place: a second wave fills it.
  const std::vector<RawClient> more = AnnounceBodiesNeverSent(server.requestPort(), "127.0.0.1", 2, Clock::now() + 1s);
  const auto start = Clock::now();
  const RawAnswer a = RawRequest(server.requestPort(), server.Header(kOkRequest), {}, 5000);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  std::printf("answered after %lld ms with the cap held by late bodies\n", static_cast<long long>(took.count()));
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.status, 0);
  EXPECT_TRUE(peers.front().ClosedWithoutAnswer(1000)) << "the longest held gives way";
}

// Makes the request loop's wait fail as poll(2) does when it is asked for more descriptors
// than the open-file limit allows, and wakes the loop. Ends the process with status 0 if
// the loop carries on regardless.
[[noreturn]] void FailTheRequestLoopsWait() {
  TestServer server({}, AddExchangeHandlers);
  net::Socket knock(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const rlimit one{1, 1};
  ::setrlimit(RLIMIT_NOFILE, &one);
  const sockaddr_in to = LoopbackAddress("127.0.0.1", server.requestPort());
  ::connect(knock.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
  std::this_thread::sleep_for(20s);
  std::_Exit(0);
}

// Failures said aloud: a request loop that ended on a failed wait left the process alive
// and deaf, and a service manager saw a healthy server. The process now ends with status 1
// and says why on standard error, so that the service restarts it.
TEST(RequestExchangeDeathTest, AFailedWaitOfTheRequestLoopEndsTheProcessAndSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FailTheRequestLoopsWait(), ::testing::ExitedWithCode(1), "kestrune: the request loop failed: poll: ");
}

// A stop began while requests read whole waited for a slot dropped them with those not yet
// read: a client whose request had arrived got a closed connection. They are answered
// within the grace.
TEST(RequestExchangeStop, ARequestWaitingForASlotWhenTheStopBeginsIsAnswered) {
  TestServer server(WithMaxConnections(1), AddExchangeHandlers);
  g_gate.Reset();
  RawClient held, waiting;
  ASSERT_TRUE(SendRequest(held, server, kHeldRequest));
  g_gate.WaitForInside(1);
  ASSERT_TRUE(SendRequest(waiting, server, kOkRequest));
  std::this_thread::sleep_for(100ms);  // read whole and queued behind the held one
  std::thread stopping([&] { server.Stop(); });
  std::this_thread::sleep_for(100ms);  // the stop has begun
  g_gate.Open();
  const RawAnswer answer = waiting.ReadAnswer();
  stopping.join();
  EXPECT_TRUE(held.ReadAnswer().ok);
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.status, 0);
}

// Seen once under load: a request sent whole just before SIGTERM got a closed connection,
// because the stop dropped every connection the loop had not read to the end yet, though
// its bytes had arrived. What has arrived is read before anything is dropped.
TEST(RequestExchangeStop, ARequestSentWholeJustBeforeTheStopIsAnswered) {
  TestServer server({}, AddExchangeHandlers);
  constexpr int kTries = 10;
  int answered = 0;
  for (int i = 0; i < kTries; ++i) {
    if (i > 0) server.Restart();
    RawClient c;
    ASSERT_TRUE(SendRequest(c, server, kOkRequest));
    server.Stop();
    const RawAnswer a = c.ReadAnswer(2000);
    if (a.ok) ++answered;
  }
  EXPECT_EQ(answered, kTries);
}

// Answers held for peers that read nothing (answer_room.h).
server::ServerSettings WithAnswerRoom(long long capBytes, int waitMs) {
  server::ServerSettings s;
  s.maxAnswerBytesHeld = capBytes;
  s.answerRoomWaitMs = waitMs;
  return s;
}

// A client on the address that asks for a book and reads nothing of it: its receive buffer
// is small, so the server holds most of the book.
bool AskBookAndReadNothing(RawClient& c, TestServer& server, const std::string& from, int requestNo = kBookRequest,
                           const std::string& body = {}) {
  if (!c.ConnectFrom(from, server.requestPort())) return false;
  const int small = 64 * 1024;
  wire::RequestHeaderFields f = server.Header(requestNo);
  f.bodyLength = static_cast<long long>(body.size());
  std::vector<char> bytes = RawClient::Scrambled(c.Plain(f));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return ::setsockopt(c.sock.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small) == 0 && c.Send(bytes);
}

// A growing book of the KiB.
std::string GrowingKiB(int kib) { return std::to_string(kib); }
bool IsTheGrowingBook(const RawAnswer& a, int kib) {
  return a.ok && a.status == kib && a.body.size() == static_cast<std::size_t>(kib) * 1024;
}

// Waits, 10 s at most, until the server's answer room says so.
bool RoomComesTo(TestServer& server, const std::function<bool(const server::AnswerRoom::Counts&)>& said) {
  const auto by = Clock::now() + 10s;
  while (!said(server.requests().answerRoomCounts())) {
    if (Clock::now() >= by) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Notes when the answers of the first `count` clients begin to come, into `came` ({} for one
// not come yet), until `by` or all of them have come.
void NoteAnswersComing(std::vector<RawClient>& clients, std::size_t count, std::vector<Clock::time_point>& came,
                       Clock::time_point by) {
  for (;;) {
    net::Poller poller;
    std::vector<std::size_t> polled;
    for (std::size_t i = 0; i < count; ++i) {
      if (came[i] != Clock::time_point{}) continue;
      poller.Add(clients[i].sock.fd(), true);
      polled.push_back(i);
    }
    if (polled.empty() || poller.Wait(net::Deadline::At(by)) != net::IoStatus::Ok) return;
    const Clock::time_point now = Clock::now();
    for (std::size_t k = 0; k < polled.size(); ++k)
      if (poller.Ready(k)) came[polled[k]] = now;
  }
}

bool IsTheBook(const RawAnswer& a) { return a.ok && a.status == 1 && a.body.size() == std::size_t{kBookBytes}; }
bool IsTheRefusal(const RawAnswer& a) {
  return a.ok && a.status == wire::RESULT_SYSTEM_ERROR && a.Message() == server::MSG_NO_ANSWER_ROOM;
}

// A new member directory at the top level, as the member register asks for one.
std::vector<char> NewMemberDirectory() {
  using B = wire::_MEMBER_CREATE_BODY;
  Body b(sizeof(B));
  b.Int(VELK_FIELD(B, Style), wire::STYLE_DIRECTORY).Int(VELK_FIELD(B, ParentId), 0);
  return b.Tail().bytes();
}

// A client that sent its whole request and then shut its side for writing (it has nothing
// more to send, and reads on) was dropped unanswered, a save included: the end of its bytes
// read as a peer gone, before the dispatch or while its answer grew. Only a connection hung
// up is a peer gone; each of these is answered, and the save is stored.
TEST(RequestExchangeHalfClose, ARequestSentWholeAndThenHalfClosedIsAnsweredAndASaveStored) {
  TestServer server({}, AddExchangeHandlers);
  const auto directories = [&] { return server.Request(wire::REQ_MEMBER_DIR_LIST).status; };
  const int directoriesBefore = directories();
  const auto succeeded = [](const RawAnswer& a) { return a.ok && a.status >= 0; };
  const struct {
    const char* what;
    int requestNo;
    std::vector<char> body;
    std::function<bool(const RawAnswer&)> answered;
  } kRequests[] = {
      {"a save: a member directory made", wire::REQ_MEMBER_CREATE, NewMemberDirectory(), succeeded},
      {"a query: the member directories", wire::REQ_MEMBER_DIR_LIST, {}, succeeded},
      {"a book that takes its room as it grows", kBookRequest, {}, IsTheBook},
  };
  for (const auto& r : kRequests) {
    SCOPED_TRACE(r.what);
    RawClient c;
    ASSERT_TRUE(SendRequest(c, server, r.requestNo, r.body));
    ASSERT_EQ(::shutdown(c.sock.fd(), SHUT_WR), 0);
    const RawAnswer a = c.ReadAnswer();
    EXPECT_TRUE(r.answered(a)) << a.ok << " " << a.status << " " << a.Message();
  }
  EXPECT_EQ(directories(), directoriesBefore + 1) << "the save was not stored";
}

// 150 connections of one user that each asked for a book of 11.8 MiB and read nothing took a
// server from 498 MB to 1,819 MB: every answer was held whole until its deadline. One
// address's unread answers now take its share of the room (half the cap) at most: what finds
// none is refused when its wait is over, and a client on another address is answered its
// book meanwhile. The books counted are those held while nothing is read (a read gives room
// back, which a query still waiting then takes), however fast the test reads: one, as
// 127.0.0.2's only answer fits its share whatever its size and a second does not.
TEST(RequestExchangeAnswerRoom, UnreadAnswersOfOneAddressLeaveRoomForAClientOnAnother) {
  constexpr int kReadNothing = 12;
  constexpr auto kProgramsGiveUp = 10s;
  TestServer server(WithAnswerRoom(16 << 20, 3000), AddExchangeHandlers);
  const auto asked = Clock::now();
  std::vector<RawClient> unread(kReadNothing);
  for (RawClient& c : unread) ASSERT_TRUE(AskBookAndReadNothing(c, server, "127.0.0.2"));
  std::this_thread::sleep_for(200ms);  // their books are built
  const RawAnswer other = RawRequest(server.requestPort(), server.Header(kBookRequest), {}, 10000);
  EXPECT_TRUE(IsTheBook(other)) << other.status << " " << other.Message();
  int waiting = 0;
  for (RawClient& c : unread) waiting += c.sock.WaitReadable(0) == net::IoStatus::Timeout ? 1 : 0;
  EXPECT_GT(waiting, 0) << "the other address's book came after the unread ones' wait";
  for (RawClient& c : unread)
    ASSERT_EQ(c.sock.WaitReadable(net::Deadline::At(asked + kProgramsGiveUp)), net::IoStatus::Ok)
        << "not answered before the programs give up";
  int books = 0, refused = 0;
  for (RawClient& c : unread) {
    const RawAnswer a = c.ReadAnswer();
    books += IsTheBook(a) ? 1 : 0;
    refused += IsTheRefusal(a) ? 1 : 0;
  }
  std::printf("%d books held for 127.0.0.2 of %d asked (cap 16 MiB), %d refused\n", books, kReadNothing, refused);
  EXPECT_EQ(books + refused, kReadNothing);
  EXPECT_EQ(books, 1) << "books held for 127.0.0.2 while nothing was read";
}

// A query of an address whose unread answers filled its share was refused 10-27 s after it
// was sent, not 5 s, while other queries of the address came: each answer that gave its room
// back on its way into line, and each refusal sent, counted as the address's clients taking
// their answers, which put off the refusal of every query in line; the programs gave up
// first (10 s) and took the busy server for a lost answer. Only bytes its clients take put
// the refusal off: with nothing read, each query is refused within the wait, counted from
// its arrival, well before a program gives up.
TEST(RequestExchangeAnswerRoom, AQueryWithoutRoomIsRefusedBeforeTheProgramsGiveUpWhileItsAddressReadsNothing) {
  constexpr auto kProgramsGiveUp = 10s;
  constexpr int kQueries = 24, kKiB = 8 << 10;
  constexpr auto kApart = 250ms;  // queries keep coming for longer than the wait
  TestServer server(WithAnswerRoom(16 << 20, server::ServerSettings{}.answerRoomWaitMs), AddExchangeHandlers);
  RawClient holder;
  ASSERT_TRUE(AskBookAndReadNothing(holder, server, "127.0.0.2"));
  ASSERT_EQ(holder.sock.WaitReadable(5000), net::IoStatus::Ok);  // its book holds most of the share
  std::vector<RawClient> queries(kQueries);
  std::vector<Clock::time_point> sent(kQueries), came(kQueries);
  for (std::size_t i = 0; i < queries.size(); ++i) {
    sent[i] = Clock::now();
    ASSERT_TRUE(AskBookAndReadNothing(queries[i], server, "127.0.0.2", kGrowingRequest, GrowingKiB(kKiB)));
    NoteAnswersComing(queries, i + 1, came, sent[i] + kApart);
  }
  NoteAnswersComing(queries, queries.size(), came, sent.back() + kProgramsGiveUp);
  Clock::duration longest{};
  for (std::size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(came[i], Clock::time_point{}) << "no answer";
    EXPECT_LT(came[i] - sent[i], kProgramsGiveUp) << "the programs give up before their answer comes";
    longest = std::max(longest, came[i] - sent[i]);
    const RawAnswer a = queries[i].ReadAnswer();
    EXPECT_TRUE(IsTheRefusal(a)) << a.ok << " " << a.status << " " << a.Message();
  }
  std::printf("the slowest refusal came %lld ms after its query (wait %d ms)\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()),
              server::ServerSettings{}.answerRoomWaitMs);
}

// With the room held by an answer nobody reads (a cap of 64 KiB, a book of 6 MiB held), a
// request on another address waits for room without an answer. It is served once the room
// comes back, when the reader reads or closes its connection without reading. When nobody
// does, it was refused with the message at the end of its wait, for as long as the reader
// held its answer (48 addresses each holding two unread books kept another's books refused
// for up to 100 s): the unread answer is now let go, its connection closed, and the request
// served within its wait. A sign-in meanwhile is answered at once: a request that stores
// something never waits.
TEST(RequestExchangeAnswerRoom, ARequestWithoutRoomIsServedWhenRoomComesBackOrTheUnreadAnswerIsLetGo) {
  enum class Reader { kReads, kClosesWithoutReading, kReadsNothing };
  TestServer server(WithAnswerRoom(64 << 10, 2000), AddExchangeHandlers);
  for (const Reader reader : {Reader::kReads, Reader::kClosesWithoutReading, Reader::kReadsNothing}) {
    SCOPED_TRACE(static_cast<int>(reader));
    RawClient holder, waiter;
    ASSERT_TRUE(AskBookAndReadNothing(holder, server, "127.0.0.2"));
    ASSERT_EQ(holder.sock.WaitReadable(5000), net::IoStatus::Ok);  // its book is held
    ASSERT_TRUE(SendRequest(waiter, server, kBookRequest, {}, "127.0.0.3"));
    EXPECT_EQ(waiter.sock.WaitReadable(300), net::IoStatus::Timeout) << "answered without room";
    EXPECT_EQ(server.Login(), 1);
    if (reader == Reader::kReads) {
      EXPECT_TRUE(IsTheBook(holder.ReadAnswer()));
    }
    if (reader == Reader::kClosesWithoutReading) holder.sock.Close();
    const RawAnswer a = waiter.ReadAnswer();
    EXPECT_TRUE(IsTheBook(a)) << a.status << " " << a.Message();
    if (reader == Reader::kReadsNothing) {
      EXPECT_FALSE(holder.ReadAnswer().ok) << "the unread answer was kept";
    }
  }
}

// Beside 150 addresses each holding two unread books of 5.9 MiB, another address's big book
// came after 8-10.5 s on a loaded machine (the programs give up at 10 s): the room each
// let-go freed went first to the books of addresses come since, never served before, which
// held it unread in turn. Room that comes back while an address whose clients read their
// answers waits for it goes to that address first: an office that has read a book asks
// another while a new address comes every 50 ms, each asking a book it never reads, and
// its book comes with the first let-go, a quarter of the wait.
TEST(RequestExchangeAnswerRoom, RoomLetGoForAnAddressThatReadsGoesToItBeforeNewcomersThatReadNothing) {
  constexpr int kWaitMs = 4000, kNewcomers = 120;
  TestServer server(WithAnswerRoom(8 << 20, kWaitMs), AddExchangeHandlers);
  const auto office = [&] { return RawRequestFrom("127.0.0.2", server.requestPort(), server.Header(kBookRequest)); };
  ASSERT_TRUE(IsTheBook(office())) << "the office's first book";
  std::vector<RawClient> newcomers(kNewcomers);
  std::atomic<bool> enough{false};
  std::thread coming([&] {
    for (int i = 0; i < kNewcomers && !enough; ++i) {
      AskBookAndReadNothing(newcomers[static_cast<std::size_t>(i)], server, "127.0.1." + std::to_string(1 + i));
      std::this_thread::sleep_for(50ms);
    }
  });
  // The room is held by a newcomer's unread book, and another newcomer waits for it.
  const bool held = RoomComesTo(server, [](const auto& room) { return room.held >= kBookBytes && room.waiting >= 1; });
  const auto asked = Clock::now();
  const RawAnswer book = held ? office() : RawAnswer{};
  const auto took = Clock::now() - asked;
  enough = true;
  coming.join();
  ASSERT_TRUE(held) << "no newcomer's book held the room";
  EXPECT_TRUE(IsTheBook(book)) << book.ok << " " << book.status << " " << book.Message();
  EXPECT_LT(took, std::chrono::milliseconds(kWaitMs / 2)) << "the room let go went to the newcomers first";
  std::printf("the office's book came after %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

// Every worker built its answer whole before it asked for room, and a query that found none
// was built whole again later: 150 unread books of 11.8 MiB peaked at 847 MB with a cap of
// 256 MiB. An answer now takes its room as it grows: with the room held by another answer,
// unread on another address or on its own, a book waits before it is built past a small
// answer's bytes, and is built once room comes back.
TEST(RequestExchangeAnswerRoom, ABigAnswerWaitsForRoomBeforeItIsBuiltWhole) {
  constexpr int kKiB = 2048;
  TestServer server(WithAnswerRoom(1 << 20, 5000), AddExchangeHandlers);
  for (const char* holderAddress : {"127.0.0.2", "127.0.0.3"}) {
    SCOPED_TRACE(holderAddress);
    g_growing.Reset();
    RawClient holder, grower;
    ASSERT_TRUE(AskBookAndReadNothing(holder, server, holderAddress));
    ASSERT_EQ(holder.sock.WaitReadable(5000), net::IoStatus::Ok);  // its book is held
    g_growing.othersHold = true;
    ASSERT_TRUE(SendRequest(grower, server, kGrowingRequest, {'2', '0', '4', '8'}, "127.0.0.3"));
    EXPECT_TRUE(RoomComesTo(server, [](const auto& room) { return room.waiting == 1 || g_growing.ended > 0; }));
    EXPECT_EQ(server.requests().answerRoomCounts().waiting, 1) << "the book was built without room";
    EXPECT_LE(g_growing.builtWhileOthersHold.load(), server::AnswerRoom::kSmallAnswer);
    g_growing.othersHold = false;
    EXPECT_TRUE(IsTheBook(holder.ReadAnswer()));
    EXPECT_TRUE(IsTheGrowingBook(grower.ReadAnswer(), kKiB));
    EXPECT_EQ(g_growing.began, 1) << "built again";
  }
}

// A query whose answer gave way for want of room went back into line still asking for a turn
// for a small answer, with the room it had asked taken ahead: built again, it never asked for
// a turn for a big answer, and a book held a turn kept for small answers from its first byte to
// its last. With one processor's turn at a book waiting for room, a second book gives way; once
// room has come back it is built again on a turn for a big answer, so that beside it and a
// small query of a third address a year list of a fourth still finds a turn for a small one.
TEST(RequestExchangeAnswerRoom, AQueryThatGaveWayIsBuiltAgainOnATurnForABigAnswer) {
  server::ServerSettings settings = WithAnswerRoom(1 << 20, 10000);
  settings.queriesAtOnce = 2;
  const StillClock still;
  TestServer server(settings, AddExchangeHandlers);
  const RawAnswer alone = server.Request(wire::REQ_YEAR_LIST);
  ASSERT_TRUE(alone.ok);
  g_gate.Reset();
  RawClient holder, waiter, book, small;
  ASSERT_TRUE(AskBookAndReadNothing(holder, server, "127.0.0.2"));
  ASSERT_EQ(holder.sock.WaitReadable(5000), net::IoStatus::Ok);  // its book holds the room
  // Small enough to share the room with the other book once the holder's has gone.
  ASSERT_TRUE(SendRequest(waiter, server, kGrowingRequest, {'2', '5', '6'}, "127.0.0.3"));
  ASSERT_TRUE(RoomComesTo(server, [](const auto& room) { return room.waiting == 1; }));
  const std::size_t shownBefore = server.MonitorLines().size();
  ASSERT_TRUE(SendRequest(book, server, kHeldBookRequest, {}, "127.0.0.4"));
  // Dispatched, and back in line: it gave way to the book that waits.
  while (server.MonitorLines().size() == shownBefore || server.requests().lineCounts().waiting == 0)
    std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(IsTheBook(holder.ReadAnswer()));
  EXPECT_TRUE(IsTheGrowingBook(waiter.ReadAnswer(), 256));
  ASSERT_TRUE(g_gate.UntilInside(1)) << "the book that gave way was not built again";
  ASSERT_TRUE(SendRequest(small, server, kHeldRequest, {}, "127.0.0.5"));
  ASSERT_TRUE(g_gate.UntilInside(2));
  const RawAnswer list =
      RawRequestFrom("127.0.0.9", server.requestPort(), server.Header(wire::REQ_YEAR_LIST), {}, 5000);
  g_gate.Open();
  ASSERT_TRUE(list.ok) << "the book built again held a turn for a small answer";
  EXPECT_EQ(list.status, alone.status);
  EXPECT_EQ(list.body, alone.body);
  const RawAnswer built = book.ReadAnswer();
  EXPECT_TRUE(built.ok && built.status == 0 && built.body.size() == std::size_t{kHeldBookBytes}) << built.status;
  EXPECT_TRUE(small.ReadAnswer().ok);
}

// Three addresses whose peers read nothing ask books at once, larger than the system's
// buffers take: the answers alive at once (built or being built, not dropped) stay under the
// cap and a small answer's bytes for each, where every worker built its book whole at once.
// Each address holds its first book unread before it asks the others: an address whose
// first book still waited for room would count as one that reads its own, and the unread
// books let go for it would no longer be alive, which the count here cannot tell.
TEST(RequestExchangeAnswerRoom, TheAnswersBuiltAtOnceStayUnderTheCap) {
  constexpr int kKiB = 8 << 10, kEach = 4, kAddresses = 3;
  constexpr long long kCap = 24 << 20;
  g_growing.Reset();
  TestServer server(WithAnswerRoom(kCap, 3000), AddExchangeHandlers);
  std::vector<RawClient> unread(kAddresses * kEach);
  for (std::size_t i = 0; i < unread.size(); ++i) {
    ASSERT_TRUE(AskBookAndReadNothing(unread[i], server, "127.0.0." + std::to_string(2 + i % kAddresses),
                                      kGrowingRequest, GrowingKiB(kKiB)));
    if (i + 1 == kAddresses) {
      for (std::size_t first = 0; first < kAddresses; ++first)
        ASSERT_EQ(unread[first].sock.WaitReadable(15000), net::IoStatus::Ok);  // its first book held
    }
  }
  for (RawClient& c : unread) ASSERT_EQ(c.sock.WaitReadable(15000), net::IoStatus::Ok);  // a book held, or refused
  const long long margin = 3 * kEach * server::AnswerRoom::kSmallAnswer;
  EXPECT_LE(g_growing.mostAlive.load(), kCap + margin);
  EXPECT_LE(server.requests().answerRoomCounts().peak, kCap + margin);
}

// Three addresses holding unread answers filled the whole cap, and a newcomer on a fourth got
// no answer to a 9-byte request in 60 s and its book was refused after 46 s. A small answer
// never waits, and the last quarter of the cap is kept for addresses that hold nothing.
TEST(RequestExchangeAnswerRoom, AnAddressThatHoldsNothingIsAnsweredWhileOthersFillTheCap) {
  constexpr int kKiB = 8 << 10;
  constexpr long long kCap = 32 << 20;
  TestServer server(WithAnswerRoom(kCap, 10000), AddExchangeHandlers);
  const char* const kHolders[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
  std::vector<RawClient> unread(6);
  for (std::size_t i = 0; i < unread.size(); ++i) {
    ASSERT_TRUE(AskBookAndReadNothing(unread[i], server, kHolders[i % 3], kGrowingRequest, GrowingKiB(kKiB)));
    if (i < 3) {
      ASSERT_EQ(unread[i].sock.WaitReadable(5000), net::IoStatus::Ok);  // its first book is held
    }
  }
  ASSERT_TRUE(RoomComesTo(server, [&](const auto& room) { return room.held >= kCap * 3 / 4 && room.waiting >= 1; }));
  const struct {
    const char* what;
    int requestNo;
    std::string body;
    std::size_t bytes;
  } kAsked[] = {{"a small answer", kEchoRequest, "123456789", 9},
                {"a book of half the reserve", kGrowingRequest, GrowingKiB(kKiB / 2), std::size_t{kKiB} * 512}};
  for (const auto& asked : kAsked) {
    SCOPED_TRACE(asked.what);
    wire::RequestHeaderFields f = server.Header(asked.requestNo);
    f.bodyLength = static_cast<long long>(asked.body.size());
    // Within the wait that ends in a refusal: an answer that waited for room comes too late.
    const RawAnswer a =
        RawRequestFrom("127.0.0.5", server.requestPort(), f, {asked.body.begin(), asked.body.end()}, 8000);
    EXPECT_TRUE(a.ok && a.status >= 0) << a.ok << " " << a.status << " " << a.Message();
    EXPECT_EQ(a.body.size(), asked.bytes);
  }
}

// Queries waiting for room were still built after their peers had gone (488-620 MB 15-30 s
// after). A peer that hangs up while its answer waits for room stops the building, and a
// request whose peer hung up while it waited in line for a worker is dropped unbuilt.
TEST(RequestExchangeAnswerRoom, APeerThatHasGoneGetsNoWorkDone) {
  server::ServerSettings settings = WithAnswerRoom(1 << 20, 5000);
  settings.maxConnections = 1;
  g_growing.Reset();
  TestServer server(settings, AddExchangeHandlers);
  RawClient holder, waiting, inLine;
  ASSERT_TRUE(AskBookAndReadNothing(holder, server, "127.0.0.2"));
  ASSERT_EQ(holder.sock.WaitReadable(5000), net::IoStatus::Ok);  // its book is held
  g_growing.othersHold = true;
  ASSERT_TRUE(SendRequest(waiting, server, kGrowingRequest, {'2', '0', '4', '8'}, "127.0.0.3"));
  ASSERT_TRUE(RoomComesTo(server, [](const auto& room) { return room.waiting == 1 || g_growing.ended > 0; }));
  ASSERT_EQ(server.requests().answerRoomCounts().waiting, 1) << "the book was built without room";
  ASSERT_TRUE(SendRequest(inLine, server, kGrowingRequest, {'2', '0', '4', '8'}, "127.0.0.4"));
  inLine.HangUp();
  waiting.HangUp();
  // Served after both by the one worker.
  const RawAnswer after = RawRequestFrom("127.0.0.5", server.requestPort(), server.Header(kOkRequest));
  EXPECT_TRUE(after.ok && after.status == 0);
  EXPECT_EQ(g_growing.began, 1) << "a request whose peer had gone was built";
  EXPECT_EQ(g_growing.ended, 1);
  EXPECT_LE(g_growing.builtWhileOthersHold.load(), server::AnswerRoom::kSmallAnswer);
  EXPECT_TRUE(IsTheBook(holder.ReadAnswer()));
}

// A query whose answer found no room was put back in line and its handler run again, judged
// by the writing list alone: a handler missing from it that writes wrote twice, and the fault
// that says so was only a line on standard error. It is run again only where it cannot have
// written (on a read snapshot), and the test server fails the test that meets the fault.
// The failure is added on the server's thread: the test waits for it under the mutex it is
// added under, so that a thread checker sees it in order (it saw twelve races with gtest's
// reading of it, which would bury a real one).
TEST(RequestExchangeAnswerRoom, AHandlerThatWritesAndIsMissingFromTheWritingListRunsOnce) {
  TestServer server(WithAnswerRoom(64 << 10, 5000), AddExchangeHandlers);
  RawClient holder, stray;
  ASSERT_TRUE(AskBookAndReadNothing(holder, server, "127.0.0.2"));
  ASSERT_EQ(holder.sock.WaitReadable(5000), net::IoStatus::Ok);  // its book is held: no room
  RawAnswer a;
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      {
        ASSERT_TRUE(SendRequest(stray, server, kStrayBookRequest, {}, "127.0.0.3"));
        ASSERT_TRUE(server.WaitForWritingFaults(1));
      },
      server::FAULT_NOT_ON_THE_WRITING_LIST);
  EXPECT_TRUE(IsTheBook(holder.ReadAnswer()));
  a = stray.ReadAnswer();
  EXPECT_TRUE(a.ok && a.status == 1 && a.body.size() == std::size_t{kStrayBookBytes}) << a.status << a.Message();
  const auto lock = server.dba().LockDatabase();
  store::CRecordReader years;
  years.Open(server.dba().current(), "select * from Years where TheYear='1999'");
  EXPECT_EQ(years.RecordCount(), 1) << "the handler ran again";
}

// At the cap, a newcomer of an address that held fewer took the place of a connection that
// had not sent its whole header: four addresses held 600 unread books against the cap of
// 512, and the saves of two others pushed out each other's connections just after their
// challenges, 59 and 119 of them closed unanswered after they were sent whole (none stored).
// A connection whose request is coming in, or that was given its challenge a moment ago, is
// never dropped to make room: the newcomer waits for a place up to answerRoomWaitMs, and is
// then refused with the busy words, which its client reads.
TEST(RequestExchangeFairShare, AtTheCapAConnectionMidRequestIsNeverDroppedAndTheNewcomerIsRefusedBusy) {
  server::ServerSettings settings = WithOpenCap(4);
  settings.queriesAtOnce = 4;
  settings.bodyLateMs = 60 * 1000;  // nothing here comes late
  settings.answerRoomWaitMs = 300;  // the newcomer's wait for a place
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  RawClient atWork[2];
  for (RawClient& c : atWork) ASSERT_TRUE(SendRequest(c, server, kHeldRequest, {}, "127.0.0.2"));
  g_gate.WaitForInside(2);
  // On 127.0.0.3: one has sent part of its header, the other only has its challenge.
  RawClient coming[2];
  for (RawClient& c : coming) ASSERT_TRUE(c.ConnectFrom("127.0.0.3", server.requestPort()));
  std::vector<char> headers[2];
  for (int i = 0; i < 2; ++i) headers[i] = RawClient::Scrambled(coming[i].Plain(server.Header(kOkRequest)));
  constexpr std::size_t kPart = 50;
  ASSERT_TRUE(coming[0].Send(headers[0], 0, kPart));
  RawClient newcomer;
  ASSERT_TRUE(newcomer.ConnectFrom("127.0.0.4", server.requestPort()));
  ASSERT_TRUE(newcomer.Send(RawClient::Scrambled(newcomer.Plain(server.Header(kOkRequest)))));
  const RawAnswer refused = newcomer.ReadAnswer();
  EXPECT_TRUE(refused.ok && refused.status == wire::RESULT_SYSTEM_ERROR &&
              refused.Message() == server::MSG_NO_ANSWER_ROOM)
      << refused.ok << " " << refused.status << " " << refused.Message();
  ASSERT_TRUE(coming[0].Send(headers[0], kPart));
  ASSERT_TRUE(coming[1].Send(headers[1]));
  for (int i = 0; i < 2; ++i) {
    const RawAnswer a = coming[i].ReadAnswer();
    EXPECT_TRUE(a.ok && a.status == 0) << (i == 0 ? "its header in part" : "its challenge only") << ": dropped";
  }
  g_gate.Open();
  for (RawClient& c : atWork) EXPECT_TRUE(c.ReadAnswer().ok);
}

// Newcomers refused at the cap each held a place beside it, as many as the cap: the server
// could hold twice its connections and more, beyond what its open files were counted for,
// and the notification channel or a database file met the end of the descriptors. The
// refusal places are a quarter of the cap (one of 4): of two newcomers whose wait ends while
// the cap is held, one is refused with the busy words and the other closed without its
// challenge.
TEST(RequestExchangeFairShare, AtTheCapNewcomersBeyondTheRefusalPlacesAreClosed) {
  server::ServerSettings settings = WithOpenCap(4);
  settings.queriesAtOnce = 4;
  settings.bodyLateMs = 60 * 1000;  // nothing here comes late
  settings.answerRoomWaitMs = 300;  // the newcomers' wait for a place
  TestServer server(settings, AddExchangeHandlers);
  g_gate.Reset();
  RawClient atWork[4];
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(SendRequest(atWork[i], server, kHeldRequest, {}, "127.0.0." + std::to_string(2 + i)));
  ASSERT_TRUE(g_gate.UntilInside(4));
  RawClient newcomers[2];
  for (int i = 0; i < 2; ++i) newcomers[i].sock = ConnectFrom("127.0.0." + std::to_string(8 + i), server.requestPort());
  // Neither sends its request before both have been judged, so that a refusal holds its place
  // meanwhile, however slowly this runs.
  net::IoStatus challenged[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(newcomers[i].sock.valid());
    challenged[i] = newcomers[i].sock.RecvAll(&newcomers[i].challenge, 1, 5000);
  }
  int refused = 0, closed = 0;
  for (int i = 0; i < 2; ++i) {
    RawClient& c = newcomers[i];
    if (challenged[i] == net::IoStatus::Closed) {
      ++closed;
      continue;
    }
    ASSERT_EQ(challenged[i], net::IoStatus::Ok);
    ASSERT_TRUE(c.Send(RawClient::Scrambled(c.Plain(server.Header(kOkRequest)))));
    refused += IsTheRefusal(c.ReadAnswer()) ? 1 : 0;
  }
  g_gate.Open();
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(closed, 1) << "a refusal held a place beyond a quarter of the cap";
  for (RawClient& c : atWork) EXPECT_TRUE(c.ReadAnswer().ok);
}

}  // namespace
}  // namespace velk::testing
