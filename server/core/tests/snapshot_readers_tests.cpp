// The snapshot readers' page caches when the office goes quiet: a burst of queries at once
// leaves a connection, and a cache, for each of them; the caches of connections no query has
// taken for a while are given back, those in use are kept, and the answers stay right.
#include "server/core/snapshot_readers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/store/tests/temp_store.h"
#include "server/core/snapshot_readers_test_hooks.h"

namespace velk::server {
namespace {

using namespace std::chrono_literals;

constexpr int kRows = 2000;

class SnapshotReadersTest : public store::testing::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    db_.SetJournalMode(store::Database::JournalMode::kWriteAheadLog);
    db_.ExecScript("create table T(Id integer primary key, Pad blob)");
    store::Transaction tx(db_);
    for (int id = 1; id <= kRows; ++id) db_.Exec("insert into T values(?,zeroblob(300))", id);
    tx.Commit();
    readers_.Reopen(PathOf("Current.db"), store::testing::kKey, {.pageCacheKiB = 64 * 1024});
  }
  void TearDown() override {
    readers_.Close();
    TempStore::TearDown();
  }

  // Reads every page of T on the lease's connection; the bytes of T.
  static long long ReadAll(SnapshotReaders::Lease& lease) {
    store::Database& db = lease.db();
    db.BeginRead();
    store::Statement s = db.Prepare("select sum(length(Pad)) from T");
    const long long bytes = s.Step() ? s.Int(0) : -1;
    s.Reset();
    db.Rollback();
    return bytes;
  }

  SnapshotReaders readers_;
};

// Three queries at once left three full caches behind for good: the resident size of a quiet
// server stayed at what its busiest second had needed.
TEST_F(SnapshotReadersTest, CachesOfReadersNoQueryTookAreGivenBackAndTheRestKept) {
  std::vector<store::Database*> connections;
  {
    std::vector<SnapshotReaders::Lease> burst;
    for (int i = 0; i < 3; ++i) {
      burst.push_back(readers_.Take());
      ASSERT_TRUE(burst.back());
      ASSERT_EQ(ReadAll(burst.back()), 300LL * kRows);
      connections.push_back(&burst.back().db());
    }
  }
  long long held = 0;
  for (store::Database* db : connections) held += db->cacheBytes();
  ASSERT_GT(held, 3LL * 300 * kRows);

  EXPECT_EQ(readers_.ReleaseUnused(1h, 1h), 0u) << "just used: kept";
  EXPECT_GE(readers_.ReleaseUnused(0s, 0s), static_cast<std::size_t>(held) * 9 / 10);
  for (store::Database* db : connections) EXPECT_LT(db->cacheBytes(), 64 * 1024);
  EXPECT_EQ(readers_.ReleaseUnused(0s, 0s), 0u) << "given back once";

  // The next query takes a connection, answers whole and keeps its pages again.
  SnapshotReaders::Lease lease = readers_.Take();
  ASSERT_TRUE(lease);
  EXPECT_EQ(ReadAll(lease), 300LL * kRows);
  EXPECT_GT(lease.db().cacheBytes(), 300LL * kRows);
  EXPECT_EQ(readers_.connections(), 3);
}

// After ten seconds without a query every reader gave its pages back, however quiet the
// whole office had been meanwhile: the first questions after a pause found every cache gone
// and read and decrypted their pages again. Only the server's work counts against a reader:
// a quiet spell of any length takes nothing, and the work that passes a reader over takes
// its pages and leaves the one it used.
TEST_F(SnapshotReadersTest, AQuietSpellTakesNoReadersPagesAndWorkThatPassesOneOverDoes) {
  store::Database* passedOver = nullptr;
  {
    SnapshotReaders::Lease first = readers_.Take(), second = readers_.Take();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(ReadAll(first), 300LL * kRows);
    ASSERT_EQ(ReadAll(second), 300LL * kRows);
    passedOver = &second.db();
  }  // the first goes back last: the next query takes it
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(readers_.ReleaseUnused(0s, 200ms), 0u) << "a quiet spell took pages";
  {
    SnapshotReaders::Lease used = readers_.Take();
    ASSERT_NE(&used.db(), passedOver);
    ASSERT_EQ(ReadAll(used), 300LL * kRows);
  }
  EXPECT_GT(readers_.ReleaseUnused(1h, 200ms), 0u);
  EXPECT_LT(passedOver->cacheBytes(), 64 * 1024);
  SnapshotReaders::Lease again = readers_.Take();
  EXPECT_GT(again.db().cacheBytes(), 300LL * kRows) << "the reader in use lost its pages";
}

// A year-end right after a start failed now and then with "database is locked": the thread
// that keys connections ahead gave its count back before it closed a connection it would not
// keep, so that Shut returned while that connection still held the file, and the writer could
// not take Current.db off the log. Shut returns only once such a connection is closed.
std::atomic<bool> g_shutReturned{false};
std::atomic<bool> g_closedAfterShutReturned{false};
std::atomic<int> g_unkeptClosed{0};

void NoteWhetherShutReturnedBeforeTheClose() {
  std::this_thread::sleep_for(100ms);  // room for Shut to return, if it may
  if (g_shutReturned.load()) g_closedAfterShutReturned.store(true);
  ++g_unkeptClosed;
}

TEST_F(SnapshotReadersTest, ShutWaitsUntilAConnectionKeyedAheadMeanwhileIsClosed) {
  detail::SetBeforeUnkeptReaderClosesHook(&NoteWhetherShutReturnedBeforeTheClose);
  for (int round = 0; round < 20 && g_unkeptClosed.load() == 0; ++round) {
    readers_.Close();
    g_shutReturned.store(false);
    readers_.Reopen(PathOf("Current.db"), store::testing::kKey, {.pageCacheKiB = 64, .keyedAhead = 64});
    while (readers_.connections() < 1) std::this_thread::yield();  // the keying thread is at work
    SnapshotReaders::ShutHold hold = readers_.Shut(SnapshotReaders::WhileShut::kQueriesWait);
    g_shutReturned.store(true);
    EXPECT_NO_THROW(db_.SetJournalMode(store::Database::JournalMode::kRollback)) << "round " << round;
    db_.SetJournalMode(store::Database::JournalMode::kWriteAheadLog);
  }
  detail::SetBeforeUnkeptReaderClosesHook(nullptr);
  ASSERT_GT(g_unkeptClosed.load(), 0) << "no connection was being keyed when the readers were shut";
  EXPECT_FALSE(g_closedAfterShutReturned.load());
}

}  // namespace
}  // namespace velk::server
