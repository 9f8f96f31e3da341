// Queries served from read snapshots beside the writers, over TCP against the real core:
// they wait for no write, show only what was committed, see every acknowledged write, and
// give way to the serial road where a snapshot would change what a client observes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/clock/test_time.h"
#include "platform/store/record_reader.h"
#include "server/core/snapshot_readers_test_hooks.h"
#include "server/core/writing_requests.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kCountRequest = 70021;             // a query: answers how many marker years it sees
constexpr int kMarkRequest = 70022;              // a query whose handler writes
constexpr int kPlannedCount = 70023;             // the count, with the year of its body as its plan
constexpr int kHeldWrite = wire::REQ_BILL_MAKE;  // writes a marker year, then waits
constexpr int kHeldCount = 70024;                // the count, once let go
constexpr int kHeldQuery = 70025;                // a query that waits until released
constexpr int kSave = wire::REQ_BILL_DELETE;     // writes a marker year
constexpr int kReadBig = 70026;                  // reads all of table Big, in the year its body names
constexpr int kRoad = 70027;                     // a query: "reader" on a read connection, else "lock"
// Changes over two files: Marks of Current.db and, where attached, of the year its body names.
constexpr int kChangeWithAClosedYear = wire::REQ_VOUCHER_SAVE;  // the year in its plan, as a reversal's
constexpr int kChangePrepared = 70028;  // its preparation takes Current.db off the log, as the year-end's

struct HeldWrite {
  std::promise<void> inside;
  std::promise<void> release;
}* g_held = nullptr;

int CountMarkers(server::RequestContext& ctx) {
  store::CRecordReader r;
  r.Open(ctx.db, "select * from Years where TheYear='1999'");
  ctx.reply.AppendReplyField(4, std::to_string(r.RecordCount()));
  return 1;
}

int MarkAndCount(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
  return CountMarkers(ctx);
}

int WriteMarkerAndWait(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
  g_held->inside.set_value();
  g_held->release.get_future().wait();
  return 0;
}

int CountMarkersOnceLetGo(server::RequestContext& ctx) {
  g_held->inside.set_value();
  g_held->release.get_future().wait();
  return CountMarkers(ctx);
}

// The queries at work at once, the most of them so far, and their release.
struct HeldQueries {
  std::atomic<int> inside{0}, most{0};
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
}* g_queries = nullptr;

int HoldQuery(server::RequestContext&) {
  const int now = ++g_queries->inside;
  for (int most = g_queries->most; now > most && !g_queries->most.compare_exchange_weak(most, now);) {
  }
  g_queries->released.wait();
  --g_queries->inside;
  return 1;
}

// The plan of a books query: the year its body begins with.
std::vector<std::string> YearOfBody(const text::FieldReader& body) { return {body.Raw(0, 4)}; }

// The count, and then whether the archive of the body's year was attached for it ("1" or
// "0").
int CountMarkersWithTheirYear(server::RequestContext& ctx) {
  CountMarkers(ctx);
  const std::string year = "y" + ctx.body.Raw(0, 4);
  ctx.reply.AppendReplyField(2, sqlite3_db_filename(ctx.db.handle(), year.c_str()) ? "1" : "0");
  return 1;
}

int WriteMarker(server::RequestContext& ctx) {
  ctx.db.Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
  return 0;
}

// The bytes of Big (of the year the body names where it is attached, else of the connection's
// own file), then the bytes of decrypted pages the connection keeps.
int ReadBigTable(server::RequestContext& ctx) {
  const std::string schema = "y" + ctx.body.Raw(0, 4);
  const std::string prefix = sqlite3_db_filename(ctx.db.handle(), schema.c_str()) ? schema + "." : "";
  store::Statement s = ctx.db.Prepare("select sum(length(Pad)) from " + prefix + "Big");
  const long long bytes = s.Step() ? s.Int(0) : -1;
  s.Reset();
  ctx.reply.AppendReplyField(12, std::to_string(bytes));
  ctx.reply.AppendReplyField(12, std::to_string(ctx.db.cacheBytes()));
  return 1;
}

int AnswerRoad(server::RequestContext& ctx) {
  ctx.reply.AppendReplyField(8, server::SnapshotReaders::Lease::HeldByThisThread() ? "reader" : "lock");
  return 1;
}

int MarkTheFiles(server::RequestContext& ctx) {
  ctx.db.Exec("insert into main.Marks(n) values(1)");
  const std::string year = "y" + ctx.body.Raw(0, 4);
  if (sqlite3_db_filename(ctx.db.handle(), year.c_str())) ctx.db.Exec("insert into " + year + ".Marks(n) values(1)");
  return 0;
}

void TakeOffTheLog(server::CDBAccess& dba, store::Database& db, const text::FieldReader&,
                   server::PreparedFiles& prepared) {
  server::UseRollbackJournal(dba, db, prepared);
}

void AddHandlers(server::HandlerTable& t) {
  t.Add(kSave, WriteMarker);
  t.Add(kCountRequest, CountMarkers);
  t.Add(kMarkRequest, MarkAndCount);
  t.Add(kPlannedCount, CountMarkersWithTheirYear, YearOfBody);
  t.Add(kHeldWrite, WriteMarkerAndWait);
  t.Add(kHeldCount, CountMarkersOnceLetGo);
  t.Add(kHeldQuery, HoldQuery);
  t.Add(kReadBig, ReadBigTable, YearOfBody);
  t.Add(kRoad, AnswerRoad);
  t.Add(kChangeWithAClosedYear, MarkTheFiles, YearOfBody);
  t.Add(kChangePrepared, MarkTheFiles, TakeOffTheLog);
}

class QueriesBesideTheWriters : public ::testing::Test {
 protected:
  // The clock stands still, so that every query's clock step finds its second stored; the
  // database is made at that second.
  QueriesBesideTheWriters() {
    clock::PinClock(clock::At(2024, 3, 15, 10));
    server = std::make_unique<TestServer>(velk::server::ServerSettings{}, AddHandlers);
  }
  ~QueriesBesideTheWriters() override {
    server.reset();
    clock::SetClockForTesting({});
  }

  // The markers a query sees, or -1 when it is not answered within the time.
  int Markers(int timeoutMs = 10000) {
    const RawAnswer a = RawRequest(server->requestPort(), server->Header(kCountRequest), {}, timeoutMs);
    if (!a.ok || a.status != 1) return -1;
    return std::stoi(text::FieldReader(a.body).Text(0, 4));
  }

  // The markers a query with the year in its body sees and whether that year was attached,
  // or {-1, -1} when it is not answered within the time.
  std::pair<int, int> PlannedMarkers(const std::string& year, int timeoutMs = 10000) {
    const std::vector<char> body(year.begin(), year.end());
    wire::RequestHeaderFields header = server->Header(kPlannedCount);
    header.bodyLength = static_cast<long long>(body.size());
    const RawAnswer a = RawRequest(server->requestPort(), header, body, timeoutMs);
    if (!a.ok || a.status != 1) return {-1, -1};
    const text::FieldReader answer(a.body);
    return {std::stoi(answer.Text(0, 4)), std::stoi(answer.Text(4, 2))};
  }

  RawAnswer Ask(int requestNo, const std::string& body) {
    const std::vector<char> bytes(body.begin(), body.end());
    return server->Request(requestNo, bytes);
  }

  // 1998 a closed year with its archive (not the marker year, which a save adds again);
  // each file with a table Marks.
  void Close1998() {
    {
      store::Database archive;
      archive.Open(server->dba().ArchivePath("1998"), server->dba().settings().dbPassword, true);
      archive.ExecScript("create table Marks(n integer)");
    }
    const auto lock = server->dba().LockDatabase();
    server->dba().current().ExecScript(
        "create table Marks(n integer); insert into Years(TheYear,IsCurrent) values('1998',0)");
  }

  long long MarksIn(const std::string& path) {
    store::Database db;
    db.OpenForQueries(path, server->dba().settings().dbPassword);
    store::Statement s = db.Prepare("select count(*) from Marks");
    return s.Step() ? s.Int(0) : -1;
  }

  // Waits, bounded, until the condition holds; whether it does.
  template <class Condition>
  static bool Until(Condition condition) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < bound) std::this_thread::sleep_for(1ms);
    return condition();
  }

  // SystemPara's server time, read under the database lock.
  std::string StoredTime() {
    const auto lock = server->dba().LockDatabase();
    store::Statement s = server->dba().current().Prepare("select CurrentSystemTime from SystemPara");
    return s.Step() ? s.Text(0) : "";
  }

  // What a count held in its handler met: whether the database lock was free meanwhile (the
  // server time could be read under it), that time, and the count's answer once let go.
  struct HeldCount {
    bool lockFree = false;
    std::string storedTime;
    RawAnswer answered;
  };
  HeldCount CountHeldInItsHandler() {
    HeldWrite held;
    g_held = &held;
    std::future<RawAnswer> query = std::async(std::launch::async, [&] { return server->Request(kHeldCount); });
    held.inside.get_future().wait();
    std::future<std::string> stored = std::async(std::launch::async, [&] { return StoredTime(); });
    HeldCount seen;
    seen.lockFree = stored.wait_for(3s) == std::future_status::ready;
    held.release.set_value();
    seen.storedTime = stored.get();
    seen.answered = query.get();
    g_held = nullptr;
    return seen;
  }

  std::unique_ptr<TestServer> server;
};

// Each read connection was keyed in the request that first needed it, tens of milliseconds
// of the processor each, so the burst of queries after a start keyed many at once. They are
// keyed from the start on, and a query then takes one of them instead of keying its own.
TEST_F(QueriesBesideTheWriters, ReadConnectionsAreKeyedAtTheStartAndAQueryKeysNone) {
  server->SetReadersAtStart(3);
  server->Restart();
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (server->dba().ReaderConnections() < 3 && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server->dba().ReaderConnections(), 3);
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(server->dba().ReaderConnections(), 3);
}

// The readers are keyed with the file's key, derived from its salt, instead of the
// passphrase: a reader that could not be keyed so after a restart on the books already
// there would leave the queries on the serial road or on connections keyed each its own.
TEST_F(QueriesBesideTheWriters, ReadersKeyedAtARestartOnTheBooksAlreadyThereServeTheirQueries) {
  {
    const auto lock = server->dba().LockDatabase();
    server->dba().current().Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
  }
  server->SetReadersAtStart(2);
  for (int start = 0; start < 2; ++start) {
    server->Restart();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server->dba().ReaderConnections() < 2 && std::chrono::steady_clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server->dba().ReaderConnections(), 2);
    EXPECT_EQ(Markers(), 1);
    EXPECT_EQ(server->dba().ReaderConnections(), 2);
  }
}

// A stop that comes while readers are still being keyed waits for the one being keyed and
// no more: a keying thread that outlived the readers would open connections on a closed
// server's file.
TEST_F(QueriesBesideTheWriters, AStopDuringTheKeyingOfReadersEndsItAndLeavesNoneOpen) {
  server->SetReadersAtStart(64);
  server->Restart();
  server->Stop();
  server->SetReadersAtStart(0);
  server->Restart();
  EXPECT_EQ(server->dba().ReaderConnections(), 0);
  EXPECT_EQ(Markers(), 0);
}

// Every query waited for the one database lock, behind whatever write held it (62 of 64
// workers asleep under a mixed load). A query sent while a write is at work is answered
// without waiting for it and shows the state before it; once the write is acknowledged,
// the next query shows it.
TEST_F(QueriesBesideTheWriters, AQueryIsAnsweredDuringAWriteAndSeesItOnceAcknowledged) {
  ASSERT_EQ(Markers(), 0);  // the clock step stores the pinned second
  HeldWrite held;
  g_held = &held;
  std::future<RawAnswer> write = std::async(std::launch::async, [&] { return server->Request(kHeldWrite); });
  held.inside.get_future().wait();
  EXPECT_EQ(Markers(3000), 0) << "a query waited for the write, or saw it uncommitted";
  held.release.set_value();
  const RawAnswer written = write.get();
  ASSERT_TRUE(written.ok);
  ASSERT_EQ(written.status, 0);
  EXPECT_EQ(Markers(), 1);
  g_held = nullptr;
}

// Every worker could be at a query at once: 64 clients shared the processors among 64
// queries, and a heavy list took its time many times over (1.2 s at the client). Queries
// beyond their places wait, and are let in as places come free; every one is answered.
TEST_F(QueriesBesideTheWriters, QueriesBeyondTheirPlacesWaitForATurn) {
  velk::server::ServerSettings settings;
  settings.queriesAtOnce = 2;
  TestServer two(settings, AddHandlers);
  HeldQueries held;
  g_queries = &held;
  std::vector<std::future<RawAnswer>> queries;
  for (int i = 0; i < 4; ++i)
    queries.push_back(std::async(std::launch::async, [&] { return two.Request(kHeldQuery); }));
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (held.inside + static_cast<int>(two.requests().lineCounts().waiting) < 4 &&
         std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(held.inside, 2);
  held.release.set_value();
  for (auto& q : queries) {
    const RawAnswer a = q.get();
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.status, 1) << a.Message();
  }
  EXPECT_EQ(held.most, 2);
  g_queries = nullptr;
}

// A query whose handler names years to attach (the books, sheets and lists that carry a year
// in their body) took the lock every time, whatever year it named. While the year is not a
// closed one it is answered beside a write like any other query and sees the write once
// acknowledged. The held write here closes the marker year: the query that sees that
// commit also finds the year closed, and is served under the lock with its archive attached.
TEST_F(QueriesBesideTheWriters, AQueryWithAYearPlanIsAnsweredBesideAWriteUntilTheYearIsClosed) {
  {
    store::Database archive;  // the marker year's archive, for the serial road to attach
    archive.Open(server->dba().ArchivePath("1999"), server->dba().settings().dbPassword, true);
  }
  using Seen = std::pair<int, int>;
  ASSERT_EQ(PlannedMarkers("1999"), Seen(0, 0));  // the clock step stores the pinned second
  HeldWrite held;
  g_held = &held;
  std::future<RawAnswer> write = std::async(std::launch::async, [&] { return server->Request(kHeldWrite); });
  held.inside.get_future().wait();
  EXPECT_EQ(PlannedMarkers("1999", 3000), Seen(0, 0))
      << "a query with a plan waited for the write, or saw it uncommitted";
  EXPECT_EQ(PlannedMarkers("2024", 3000), Seen(0, 0));
  held.release.set_value();
  const RawAnswer written = write.get();
  ASSERT_TRUE(written.ok);
  ASSERT_EQ(written.status, 0);
  EXPECT_EQ(PlannedMarkers("1999"), Seen(1, 1));
  EXPECT_EQ(PlannedMarkers("2024"), Seen(1, 0));
  g_held = nullptr;
}

// A query whose handler writes (no request's does now, but a handler may) cannot run on a
// snapshot, which refuses writes: it is served under the lock, its write committed, each
// time.
TEST_F(QueriesBesideTheWriters, AQueryThatWritesIsServedUnderTheLock) {
  for (int expected : {1, 2}) {
    RawAnswer a;
    if (expected == 1)  // the list misses it: said as a fault, which fails a test that meets it unawares
      EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(a = server->Request(kMarkRequest), server::FAULT_NOT_ON_THE_WRITING_LIST);
    else
      a = server->Request(kMarkRequest);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.status, 1) << a.Message();
    EXPECT_EQ(text::FieldReader(a.body).Text(0, 4), std::to_string(expected));
  }
  EXPECT_EQ(Markers(), 2);
}

// A query whose handler wrote on a snapshot was learnt as writing without a word, though the
// writing list misses it (and on a closed year's selector it would have written the archive).
// It is said once, naming the request, on the monitor and on standard error.
TEST_F(QueriesBesideTheWriters, AQueryLearntAsWritingIsSaidOnceOnTheMonitorAndStandardError) {
  ::testing::internal::CaptureStderr();
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(for (int i = 0; i < 2; ++i) ASSERT_EQ(server->Request(kMarkRequest).status, 1),
                                         server::FAULT_NOT_ON_THE_WRITING_LIST);
  const std::string err = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> said;
  for (const std::string& line : server->MonitorLines())
    if (line.find("writing list") != std::string::npos) said.push_back(line);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(std::to_string(kMarkRequest)), std::string::npos) << said[0];
  EXPECT_NE(err.find(said[0]), std::string::npos) << err;
}

// The first query of a new second stores the server time as before, and a query seeing a
// stored time later than the clock still answers that the clock went back.
TEST_F(QueriesBesideTheWriters, TheClockStepStoresTheTimeAndFindsAClockThatWentBack) {
  ASSERT_EQ(Markers(), 0);
  clock::PinClock(clock::At(2024, 3, 15, 10, 0, 7));
  ASSERT_EQ(Markers(), 0);
  EXPECT_EQ(StoredTime(), "2024-03-15 10:00:07");
  clock::PinClock(clock::At(2024, 3, 15, 10, 0, 6));
  const RawAnswer back = server->Request(kCountRequest);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.status, wire::RESULT_CLOCK_BACK);
  EXPECT_EQ(StoredTime(), "2024-03-15 10:00:07");
}

// The first query of each new second took the serial road whole because its clock step
// stores the time: a relation list held the database lock for its 60 ms, and the saves and
// queries of that second queued behind it. The time is stored and committed first, alone
// under the lock; the query's handler then runs beside the writers, and the lock is free
// while it works.
TEST_F(QueriesBesideTheWriters, TheFirstQueryOfANewSecondHoldsTheLockOnlyToStoreTheTime) {
  ASSERT_EQ(Markers(), 0);
  clock::PinClock(clock::At(2024, 3, 15, 10, 0, 7));
  const HeldCount seen = CountHeldInItsHandler();
  EXPECT_TRUE(seen.lockFree) << "the query's handler ran under the database lock";
  EXPECT_EQ(seen.storedTime, "2024-03-15 10:00:07");
  ASSERT_TRUE(seen.answered.ok);
  EXPECT_EQ(seen.answered.status, 1) << seen.answered.Message();
  EXPECT_EQ(text::FieldReader(seen.answered.body).Text(0, 4), "0");
}

// A query that found no read connection free and could open none (the process's files used
// up) was served on the serial road, building its answer under the writers' lock: every save
// of every client waited for it, 12-35 s behind a burst of big books. It waits for a reader to
// be given back, holding no lock, and a save meanwhile is answered at once.
TEST_F(QueriesBesideTheWriters, AQueryWithoutAFreeReaderWaitsForOneAndASaveIsAnsweredMeanwhile) {
  static std::atomic<bool> refuseOpens{false};
  server->SetReadersAtStart(1);
  server->Restart();
  ASSERT_TRUE(Until([&] { return server->dba().ReaderConnections() == 1; }));
  ASSERT_EQ(Markers(), 0);  // the clock step stores the pinned second
  refuseOpens = true;
  velk::server::detail::SetReaderOpensRefusedHook([] { return refuseOpens.load(); });
  HeldQueries held;
  g_queries = &held;
  std::future<RawAnswer> first = std::async(std::launch::async, [&] { return server->Request(kHeldQuery); });
  ASSERT_TRUE(Until([&] { return held.inside == 1; }));
  std::future<RawAnswer> second = std::async(std::launch::async, [&] { return server->Request(kHeldQuery); });
  ASSERT_TRUE(Until([&] { return held.inside + server->dba().QueriesWaitingForAReader() == 2; }));
  std::future<RawAnswer> save = std::async(std::launch::async, [&] { return server->Request(kSave); });
  const bool saved = save.wait_for(10s) == std::future_status::ready;
  const int inside = held.inside;
  held.release.set_value();
  velk::server::detail::SetReaderOpensRefusedHook(nullptr);
  EXPECT_TRUE(saved) << "the save waited for a query served under the database lock";
  EXPECT_EQ(inside, 1) << "the query without a reader ran its handler without one";
  EXPECT_EQ(save.get().status, 0);
  for (std::future<RawAnswer>* q : {&first, &second}) {
    const RawAnswer a = q->get();
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.status, 1) << a.Message();
  }
  EXPECT_EQ(held.most, 1);
  g_queries = nullptr;
}

// Every query of a new second waited for the database lock to store it, behind whatever held
// the lock: a closed year's book built under it, a month-end. While another holds the lock,
// the queries of a new second are answered at once, at that second, which is owed: a clock
// that goes back below it meanwhile is found as if it were stored, and the first query once
// the lock is free stores its own second.
TEST_F(QueriesBesideTheWriters, QueriesOfANewSecondAreAnsweredWhileTheLockIsHeldAndItsSecondIsOwed) {
  ASSERT_EQ(Markers(), 0);
  clock::PinClock(clock::At(2024, 3, 15, 10, 0, 7));
  {
    const auto writer = server->dba().LockDatabase();  // a long write
    std::vector<std::future<RawAnswer>> queries;
    for (int i = 0; i < 3; ++i)
      queries.push_back(std::async(std::launch::async, [&] { return server->Request(kCountRequest); }));
    for (auto& q : queries) {
      ASSERT_EQ(q.wait_for(5s), std::future_status::ready) << "a query of a new second waited for the lock";
      const RawAnswer a = q.get();
      ASSERT_TRUE(a.ok);
      EXPECT_EQ(a.status, 1) << a.Message();
      EXPECT_EQ(a.dateTime, "2024-03-15 10:00:07");
    }
    clock::PinClock(clock::At(2024, 3, 15, 10, 0, 6));
    std::future<RawAnswer> back = std::async(std::launch::async, [&] { return server->Request(kCountRequest); });
    ASSERT_EQ(back.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(back.get().status, wire::RESULT_CLOCK_BACK);
  }
  EXPECT_EQ(StoredTime(), "2024-03-15 10:00:00") << "owed, not stored";
  clock::PinClock(clock::At(2024, 3, 15, 10, 0, 8));
  ASSERT_EQ(Markers(), 0);
  EXPECT_EQ(StoredTime(), "2024-03-15 10:00:08");
}

// A query whose second turned again between the store made for it and its snapshot (it had
// waited its turn behind other queries) took the serial road and built its answer under the
// writers' lock. With a clock that turns a second at every reading, it is served beside the
// writers, at the time stored for it, and the lock is free while it works.
TEST_F(QueriesBesideTheWriters, AQueryWhoseSecondTurnedAgainIsServedBesideTheWritersAtTheStoredTime) {
  ASSERT_EQ(Markers(), 0);
  std::atomic<int> readings{0};
  clock::SetClockForTesting([&] { return clock::At(2024, 3, 15, 10, 1, ++readings % 60); });
  const HeldCount seen = CountHeldInItsHandler();
  clock::PinClock(clock::At(2024, 3, 15, 10, 2));
  EXPECT_TRUE(seen.lockFree) << "the query's handler ran under the database lock";
  ASSERT_TRUE(seen.answered.ok);
  EXPECT_EQ(seen.answered.status, 1) << seen.answered.Message();
  EXPECT_EQ(text::FieldReader(seen.answered.body).Text(0, 4), "0");
  EXPECT_EQ(seen.storedTime.compare(0, 16, "2024-03-15 10:01"), 0) << seen.storedTime;
}

// Each read connection kept as many pages as the writer's, up to PageCacheMB: the eight
// readers of an 8-processor server kept most of a year's file each, and 32 clients reading
// big books drove the server past 400 MB. A reader keeps at most its part of one cache
// (PageCacheMB over the queries at work at once) of each file it reads: the current year's,
// a closed year's archive read by its selector, or one attached for its plan beside the
// current year's; the archive's own connection is closed once its query is answered.
TEST_F(QueriesBesideTheWriters, AReadConnectionKeepsAtMostItsPartOfThePageCache) {
  velk::server::ServerSettings settings;
  settings.pageCacheMB = 4;
  settings.queriesAtOnce = 4;  // a part of 1 MiB each
  TestServer small(settings, AddHandlers);
  constexpr int kRows = 1500, kPad = 4000;  // 6 MB
  const auto fill = [&](store::Database& db) {
    db.ExecScript("create table Big(Id integer primary key, Pad blob)");
    store::Transaction tx(db);
    for (int id = 1; id <= kRows; ++id) db.Exec("insert into Big values(?,zeroblob(?))", id, kPad);
    tx.Commit();
  };
  {
    const auto lock = small.dba().LockDatabase();
    fill(small.dba().current());
    small.dba().current().Exec("insert into Years(TheYear,IsCurrent) values('1999',0)");
  }
  {
    store::Database archive;
    archive.Open(small.dba().ArchivePath("1999"), small.dba().settings().dbPassword, true);
    fill(archive);
  }
  const struct {
    const char* selector;
    const char* bodyYear;
    int files;
  } kReads[] = {{"", "CUR", 1}, {"1999", "1999", 1}, {"", "1999", 2}};
  for (const auto& read : kReads) {
    SCOPED_TRACE(std::string("selector '") + read.selector + "', body " + read.bodyYear);
    const std::vector<char> body(read.bodyYear, read.bodyYear + 4);
    wire::RequestHeaderFields header = small.Header(kReadBig);
    header.dataSet = read.selector;
    header.bodyLength = static_cast<long long>(body.size());
    const RawAnswer a = RawRequest(small.requestPort(), header, body);
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.status, 1) << a.Message();
    const text::FieldReader answer(a.body);
    EXPECT_EQ(std::stoll(answer.Text(0, 12)), 1LL * kRows * kPad);
    EXPECT_LE(std::stoll(answer.Text(12, 12)), read.files * 1200 * 1024) << "bytes of pages kept";
  }
  EXPECT_EQ(small.dba().ReaderConnections(), 1) << "a closed year's connection stayed open";
}

// A change over two files (a closed year's reversal, a year-end) shut the readers holding
// the writers' lock, and waited there for every query on them: beside a burst of closed-year
// books every save of every client waited for the books being read, then for the queries
// that came meanwhile, each served under the lock (another address's saves: p99 3.7-7.6 s).
// While such a change waits for a query held in its handler, a save is answered, and a query
// that comes meanwhile waits for the readers and is served on one once the change is
// committed, over both files.
std::atomic<bool> g_shutWaits{false};

TEST_F(QueriesBesideTheWriters, AChangeOverTwoFilesWaitsForTheReadersWithoutTheLockAndQueriesWaitForThem) {
  Close1998();
  ASSERT_EQ(Markers(), 0);  // the clock step stores the pinned second
  const struct {
    const char* what;
    int requestNo;
  } kChanges[] = {{"a closed year in its plan", kChangeWithAClosedYear}, {"prepared", kChangePrepared}};
  for (const auto& change : kChanges) {
    SCOPED_TRACE(change.what);
    HeldQueries held;
    g_queries = &held;
    std::future<RawAnswer> query = std::async(std::launch::async, [&] { return server->Request(kHeldQuery); });
    ASSERT_TRUE(Until([&] { return held.inside == 1; }));
    g_shutWaits = false;
    velk::server::detail::SetShutWaitsHook([] { g_shutWaits = true; });
    std::future<RawAnswer> changed =
        std::async(std::launch::async, [&, n = change.requestNo] { return Ask(n, "1998"); });
    const bool shutWaited = Until([] { return g_shutWaits.load(); });
    std::future<RawAnswer> road = std::async(std::launch::async, [&] { return server->Request(kRoad); });
    const bool roadWaits = Until([&] {
      return server->dba().QueriesWaitingForAReader() + static_cast<int>(server->dba().SerialRequestsWaiting()) == 1;
    });
    std::future<RawAnswer> save = std::async(std::launch::async, [&] { return server->Request(kSave); });
    const bool saved = save.wait_for(10s) == std::future_status::ready;
    held.release.set_value();
    velk::server::detail::SetShutWaitsHook(nullptr);
    EXPECT_TRUE(shutWaited) << "the change did not wait for the query on a reader";
    EXPECT_TRUE(roadWaits);
    EXPECT_TRUE(saved)
        << "the save waited for the change, which held the writers' lock while it waited for the readers";
    EXPECT_EQ(save.get().status, 0);
    const RawAnswer a = road.get();
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(text::FieldReader(a.body).Text(0, 8), "reader")
        << "the query that came while the readers were shut was served under the writers' lock";
    EXPECT_EQ(changed.get().status, 0);
    EXPECT_EQ(query.get().status, 1);
    g_queries = nullptr;
  }
  EXPECT_EQ(MarksIn(server->dba().CurrentPath()), 2);
  EXPECT_EQ(MarksIn(server->dba().ArchivePath("1998")), 1);
}

// A read connection whose detach of the closed year attached for its query failed went back
// among the free ones with the year still attached, and every later query of that year
// failed on it ("database y1998 is already in use"). It is closed instead, and the year's
// next queries are answered.
TEST_F(QueriesBesideTheWriters, AReaderThatKeepsAYearAttachedIsClosedAndTheYearsNextQueriesAreAnswered) {
  static std::atomic<bool> refuseDetach{false};
  server->SetReadersAtStart(1);
  server->Restart();
  ASSERT_TRUE(Until([&] { return server->dba().ReaderConnections() == 1; }));
  Close1998();
  using Seen = std::pair<int, int>;
  ASSERT_EQ(PlannedMarkers("1998"), Seen(0, 1));
  refuseDetach = true;
  velk::server::detail::SetReaderDetachRefusedHook([] { return refuseDetach.load(); });
  EXPECT_EQ(PlannedMarkers("1998"), Seen(0, 1));
  refuseDetach = false;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(PlannedMarkers("1998"), Seen(0, 1)) << "query " << i << " after the refusal";
  velk::server::detail::SetReaderDetachRefusedHook(nullptr);
}

}  // namespace
}  // namespace velk::testing
