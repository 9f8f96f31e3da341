// The kept page cache (kept_page_cache.h): a reader on the write-ahead log keeps what it has
// decrypted across the writer's commits, and never hands out a page a commit has changed.
#include "platform/store/kept_page_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "platform/store/test_hooks.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store {
namespace {

constexpr int kRows = 3000;

class KeptPageCacheTest : public testing::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    db_.SetJournalMode(Database::JournalMode::kWriteAheadLog);
    db_.ExecScript("create table T(Id integer primary key, N integer, Pad blob)");
    Transaction tx(db_);
    for (int id = 1; id <= kRows; ++id) db_.Exec("insert into T values(?,0,zeroblob(300))", id);
    tx.Commit();
    reader_.OpenForQueries(PathOf("Current.db"), testing::kKey);
    reader_.SetPageCacheKiB(64 * 1024);
  }
  void TearDown() override {
    reader_.Close();
    TempStore::TearDown();
  }

  // The sum of N as a query sees it, in a read transaction of its own, reading every page.
  static long long SumOfN(Database& db) {
    db.BeginRead();
    Statement s = db.Prepare("select sum(N), sum(length(Pad)) from T");
    const long long sum = s.Step() ? s.Int(0) : -1;
    s.Reset();
    db.Rollback();
    return sum;
  }
  void AddToRow(int id, int n) { db_.Exec("update T set N=N+? where Id=?", n, id); }

  Database reader_;
};

// On the log SQLite empties a reader's whole cache at the first read after any other
// connection's commit: each query then read and decrypted every page again.
TEST_F(KeptPageCacheTest, AReaderReadsAgainOnlyThePagesACommitChanged) {
  ASSERT_EQ(SumOfN(reader_), 0);
  const long long before = reader_.pagesRead();
  ASSERT_GT(before, 500);
  AddToRow(1234, 5);
  EXPECT_EQ(SumOfN(reader_), 5);
  EXPECT_LT(reader_.pagesRead() - before, 10);
}

// Whatever the writer does between two queries (small commits, a transaction large enough
// to spill pages into the log before its commit, read by a reader opened before it commits,
// one rolled back, a checkpoint that lets the log start over and reuse its frames), the reader's
// answer is the committed state.
TEST_F(KeptPageCacheTest, AReaderNeverAnswersFromAPageACommitChanged) {
  db_.SetPageCacheKiB(16);  // the large transactions spill into the log before they commit
  enum class Step { kOneRow, kManyRows, kReadBeforeCommit, kRolledBack, kCheckpoint };
  const Step steps[] = {Step::kOneRow,     Step::kManyRows,   Step::kReadBeforeCommit, Step::kOneRow,
                        Step::kRolledBack, Step::kCheckpoint, Step::kOneRow,           Step::kManyRows};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> row(1, kRows);
  long long expected = 0;
  ASSERT_EQ(SumOfN(reader_), expected);
  for (int round = 0; round < 6; ++round) {
    for (Step step : steps) {
      switch (step) {
        case Step::kOneRow:
          AddToRow(row(random), 1);
          expected += 1;
          break;
        case Step::kManyRows: {
          Transaction tx(db_);
          for (int i = 0; i < 400; ++i) AddToRow(row(random), 2);
          tx.Commit();
          expected += 800;
          break;
        }
        case Step::kReadBeforeCommit: {
          Transaction tx(db_);
          for (int i = 0; i < 400; ++i) AddToRow(row(random), 2);
          reader_.OpenForQueries(PathOf("Current.db"), testing::kKey);
          reader_.SetPageCacheKiB(64 * 1024);
          ASSERT_EQ(SumOfN(reader_), expected) << "round " << round;
          tx.Commit();
          expected += 800;
          break;
        }
        case Step::kRolledBack: {
          Transaction tx(db_);
          for (int i = 0; i < 400; ++i) AddToRow(row(random), 3);
          break;
        }
        case Step::kCheckpoint: db_.ExecScript("PRAGMA wal_checkpoint(TRUNCATE)"); break;
      }
      ASSERT_EQ(SumOfN(reader_), expected) << "round " << round;
    }
  }
}

// The writer's log writes were counted under the text of the path it opened the file by: a
// reader that opened the same file by another spelling of that path counted on its own, saw
// no write and kept every page for ever (after a commit to every row it answered 0 where a
// fresh connection read 3000). It must see each commit, and still read again only what one
// changed.
TEST_F(KeptPageCacheTest, AReaderOpenedByAnotherSpellingOfThePathSeesEveryCommit) {
  std::filesystem::create_directory_symlink(dir_, PathOf("through"));
  const struct {
    const char* what;
    std::string path;
  } kSpellings[] = {
      {"a ./ in the path", PathOf("./Current.db")},
      {"the folder reached through a symbolic link", PathOf("through/Current.db")},
  };
  long long expected = 0;
  for (const auto& spelling : kSpellings) {
    SCOPED_TRACE(spelling.what);
    Database reader;
    reader.OpenForQueries(spelling.path, testing::kKey);
    reader.SetPageCacheKiB(64 * 1024);
    ASSERT_EQ(SumOfN(reader), expected);
    {
      Transaction tx(db_);
      for (int id = 1; id <= kRows; ++id) AddToRow(id, 1);
      tx.Commit();
    }
    expected += kRows;
    EXPECT_EQ(SumOfN(reader), expected);
    const long long before = reader.pagesRead();
    AddToRow(1234, 5);
    expected += 5;
    EXPECT_EQ(SumOfN(reader), expected);
    EXPECT_LT(reader.pagesRead() - before, 10);
  }
}

// A query's snapshot holds: a commit made while it reads is not in its answer, and is in the
// next query's.
TEST_F(KeptPageCacheTest, AReaderInsideItsSnapshotSeesNoLaterCommit) {
  ASSERT_EQ(SumOfN(reader_), 0);
  reader_.BeginRead();
  Statement s = reader_.Prepare("select sum(N) from T");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Int(0), 0);
  s.Reset();
  AddToRow(17, 4);
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Int(0), 0);
  s.Reset();
  reader_.Rollback();
  EXPECT_EQ(SumOfN(reader_), 4);
}

// The kept page cache leans on this SQLite's ways beyond the page cache's interface: any other
// SQLite, or SQLCipher, gets SQLite's own cache.
TEST(KeptPageCacheGateTest, OnlyTheSqliteItWasProvenOnGetsTheKeptPageCache) {
  const struct {
    detail::SqliteVersions versions;
    bool proven;
  } kCases[] = {
      {{3015002, "3.4.1"}, true},  {{3015001, "3.4.1"}, false}, {{3040001, "3.4.1"}, false},
      {{3015002, "3.4.2"}, false}, {{3015002, "4.5.6"}, false}, {{3015002, ""}, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(detail::KeptPageCacheProvenOn(c.versions), c.proven) << c.versions.library << " " << c.versions.cipher;
}

// The tests of the kept page cache test it only where it serves: on the machine's SQLite,
// the one it was proven on.
TEST_F(KeptPageCacheTest, ServesOnThisMachinesSqlite) { EXPECT_EQ(KeptPageCacheNotice(), ""); }

// Runs work on a thread of its own, again until that thread has given the log's write lock
// back, and holds it there, once, before the release is noted.
class HeldAtRelease {
 public:
  explicit HeldAtRelease(std::function<void()> work) {
    held_ = goOn_ = false;
    detail::SetAfterWriteLockReleaseHook(&Hook);
    thread_ = std::thread([work = std::move(work)] {
      holding_ = std::this_thread::get_id();
      try {
        while (!Ended()) work();
      } catch (const DbError& e) {
        ADD_FAILURE() << e.what();
      }
    });
  }
  ~HeldAtRelease() {
    Finish();
    detail::SetAfterWriteLockReleaseHook(nullptr);
  }
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [] { return held_; });
  }
  // Lets the thread go on and waits for the end of its work.
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      goOn_ = true;
      changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  static bool Ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_ || goOn_;
  }
  static void Hook() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (std::this_thread::get_id() != holding_.load() || held_) return;
    held_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [] { return goOn_; });
  }
  static inline std::mutex mutex_;
  static inline std::condition_variable changed_;
  static inline std::atomic<std::thread::id> holding_;
  static inline bool held_ = false, goOn_ = false;
  std::thread thread_;
};

// A connection that gives the log's write lock back without writing (a checkpoint here;
// SQLite's retry of a read of the log's index header and its recovery do the same) noted the
// release only once the lock was free. Held in between, it counted as settled the frames of
// a transaction the writer began meanwhile: a reader that began before that commit took the
// pages it read then for unchanged, and after the commit answered from them (2 where a fresh
// connection read 3000) until each page was written again.
TEST_F(KeptPageCacheTest, AGivenBackWriteLockSettlesNoFrameWrittenAfterIt) {
  db_.SetPageCacheKiB(16);  // the writer's transaction spills its pages into the log
  Database checkpointing;
  checkpointing.OpenForQueries(PathOf("Current.db"), testing::kKey);
  ASSERT_EQ(SumOfN(reader_), 0);
  // Passed over (and tried again) while the writer's checkpointer holds the checkpoint lock.
  HeldAtRelease checkpoint([&] { checkpointing.ExecScript("PRAGMA wal_checkpoint(FULL)"); });
  ASSERT_TRUE(checkpoint.WaitUntilHeld()) << "the checkpoint gave no write lock back";
  Transaction tx(db_);
  for (int id = 1; id <= kRows; ++id) AddToRow(id, 1);
  checkpoint.Finish();
  EXPECT_EQ(SumOfN(reader_), 0);
  tx.Commit();
  EXPECT_EQ(SumOfN(reader_), kRows);
  EXPECT_EQ(SumOfN(reader_), kRows);
}

}  // namespace
}  // namespace velk::store
