// Faults of the server's own machinery around the database: a checkpoint that fails is said
// on the monitor and standard error, a snapshot reader that cannot be opened gives way to the
// serial road, the readers stay shut while Current.db is off the write-ahead log, and the
// files the readers and the checkpoint thread hold are counted before the notification
// channel gets the rest.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/test_time.h"
#include "server/testing/test_server.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kRoadRequest = 70041;    // a query: "1" when served on the writer's connection
constexpr int kOffLogRequest = 70042;  // commits over two files, then leaves a reader on the file
constexpr int kHeldQuery = 70043;      // a query that waits inside its handler until released

int AnswerRoad(server::RequestContext& ctx) {
  ctx.reply.AppendReplyField(2, server::SnapshotReaders::Lease::HeldByThisThread() ? "0" : "1");
  return 1;
}

// What holds Current.db while its return to the log is tried: a reader of the test's own.
std::unique_ptr<store::Database> g_outsideReader;

void TakeOffTheLog(server::CDBAccess& dba, store::Database& db, const text::FieldReader&,
                   server::PreparedFiles& prepared) {
  server::UseRollbackJournal(dba, db, prepared);
}

// The two-file commit's own work is beside the point; what follows it is that another
// connection reads the file, so that its return to the log cannot have the file to itself.
int CommitThenReadBeside(server::RequestContext& ctx) {
  sqlite3_busy_timeout(ctx.db.handle(), 50);
  g_outsideReader = std::make_unique<store::Database>();
  g_outsideReader->OpenForQueries(ctx.dba.CurrentPath(), ctx.dba.settings().dbPassword);
  g_outsideReader->BeginRead();
  g_outsideReader->Prepare("select count(*) from Years").Step();
  return wire::RESULT_SYSTEM_ERROR;  // rolled back: nothing to commit past the reader
}

struct HeldQueries {
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0;
  bool released = false;
} g_held;

int HoldQuery(server::RequestContext& ctx) {
  ctx.db.Prepare("select count(*) from Years").Step();
  std::unique_lock<std::mutex> lock(g_held.mutex);
  ++g_held.inside;
  g_held.changed.notify_all();
  g_held.changed.wait_for(lock, 30s, [] { return g_held.released; });
  return 1;
}

void AddHandlers(server::HandlerTable& t) {
  t.Add(kRoadRequest, AnswerRoad);
  t.Add(kOffLogRequest, CommitThenReadBeside, TakeOffTheLog);
  t.Add(kHeldQuery, HoldQuery);
}

class FailuresSaidAloud : public ::testing::Test {
 protected:
  // A clock that stands still: no query stores the server time, so none needs to write.
  FailuresSaidAloud() {
    clock::PinClock(clock::At(2024, 3, 15, 10));
    server = std::make_unique<TestServer>(server::ServerSettings{}, AddHandlers);
  }
  ~FailuresSaidAloud() override {
    server.reset();
    g_outsideReader.reset();
    clock::SetClockForTesting({});
  }

  // "1" when the query was served on the writer's connection, "0" on a reader, else the
  // status.
  std::string Road() {
    const RawAnswer a = server->Request(kRoadRequest);
    if (!a.ok) return "no answer";
    if (a.status != 1) return std::to_string(a.status) + " " + a.Message();
    return text::FieldReader(a.body).Text(0, 2);
  }

  // Current.db moved away under its open connections, and back: a connection opened
  // meanwhile cannot find it.
  std::string Current() const { return server->dataDir() + "/Current.db"; }
  void MoveCurrentAway() { std::filesystem::rename(Current(), Current() + ".away"); }
  void MoveCurrentBack() { std::filesystem::rename(Current() + ".away", Current()); }

  void CloseTheReaders() {
    const auto lock = server->dba().LockDatabase();
    server->dba().ShutSnapshotReaders();
  }

  std::unique_ptr<TestServer> server;
};

// The checkpoint thread dropped a failed open without a word, and the log grew unseen. Its
// failure is said on the monitor and on standard error, and names no key.
TEST_F(FailuresSaidAloud, ACheckpointThatCannotOpenItsConnectionIsSaidOnTheMonitorAndStandardError) {
  ::testing::internal::CaptureStderr();
  MoveCurrentAway();
  {
    const auto lock = server->dba().LockDatabase();
    store::Database& db = server->dba().current();
    db.Begin();
    db.ExecScript("create table Filler(b BLOB)");
    // A log longer than the checkpointer waits for: a row a page at 4 KiB, four at 1 KiB.
    for (int i = 0; i < 1200; ++i) db.Exec("insert into Filler(b) values(randomblob(4000))");
    db.Commit();
  }
  auto said = [&] {
    for (const std::string& line : server->MonitorLines())
      if (line.find("checkpoint") != std::string::npos) return line;
    return std::string();
  };
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (said().empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  MoveCurrentBack();
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string line = said();
  EXPECT_NE(line.find("Current.db"), std::string::npos) << line;
  EXPECT_EQ(line.find(server->dba().settings().dbPassword), std::string::npos);
  EXPECT_NE(err.find(line), std::string::npos) << err;
}

// A reader connection that could not be opened answered the query -2. The query is served
// by the serial road instead, and the readers serve again once they can be opened.
TEST_F(FailuresSaidAloud, AQueryWhoseReaderCannotBeOpenedIsServedByTheSerialRoad) {
  ASSERT_EQ(Road(), "0");
  CloseTheReaders();
  MoveCurrentAway();
  EXPECT_EQ(Road(), "1");
  MoveCurrentBack();
  EXPECT_EQ(Road(), "0");
}

// After a commit over two files whose return to the log failed, the readers came back on the
// rollback journal, where their reads hold locks a writer must wait out. They stay shut until
// a later request has put Current.db back on the log (the request that does is served
// serially).
TEST_F(FailuresSaidAloud, ReadersStayShutUntilCurrentDbIsBackOnTheLog) {
  ASSERT_EQ(Road(), "0");
  const RawAnswer failed = server->Request(kOffLogRequest);
  ASSERT_TRUE(failed.ok);
  ASSERT_EQ(server->dba().current().journalMode(), store::Database::JournalMode::kRollback);
  g_outsideReader.reset();
  EXPECT_EQ(Road(), "1") << "a reader served while Current.db was off the log";
  EXPECT_EQ(server->dba().current().journalMode(), store::Database::JournalMode::kWriteAheadLog);
  EXPECT_EQ(Road(), "0");
}

// The open files a server counted for itself were 64, whatever its readers held: 64 readers
// alone hold twice that, and the notification channel was sized as if they held none. Every
// file of the data folder the server holds with all 64 readers at work fits the reserve
// (every worker's query let in at once, as the settings allow; each from an address of its
// own, as one address holds half the workers at most and the last quarter is kept for
// addresses that hold none).
TEST_F(FailuresSaidAloud, TheFilesOfEveryReaderFitTheReserveBesideTheChannel) {
  server::ServerSettings everyWorker;
  everyWorker.queriesAtOnce = everyWorker.maxConnections;
  server.reset();
  server = std::make_unique<TestServer>(everyWorker, AddHandlers);
  const int workers = server->dba().settings().maxConnections;
  std::vector<std::future<RawAnswer>> queries;
  for (int i = 0; i < workers; ++i)
    queries.push_back(std::async(std::launch::async, [&, i] {
      return RawRequestFrom("127.0.0." + std::to_string(1 + i), server->requestPort(), server->Header(kHeldQuery));
    }));
  std::size_t files = 0;
  {
    std::unique_lock<std::mutex> lock(g_held.mutex);
    ASSERT_TRUE(g_held.changed.wait_for(lock, 60s, [&] { return g_held.inside == workers; }));
    const std::string folder = std::filesystem::canonical(server->dataDir()).string();
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (std::filesystem::read_symlink(fd.path(), ec).string().rfind(folder, 0) == 0) ++files;
    }
    g_held.released = true;
    g_held.changed.notify_all();
  }
  for (auto& q : queries) EXPECT_EQ(q.get().status, 1);
  EXPECT_GE(files, static_cast<std::size_t>(workers));
  EXPECT_LE(files, server::ServerFilesReserve(server->dba().settings()));
}

}  // namespace
}  // namespace velk::testing
