// The kept page cache (kept_page_cache.h): a reader on the write-ahead log keeps what it has
// decrypted across the writer's commits, and never hands out a page a commit has changed.
#include "platform/store/kept_page_cache.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

}  // namespace
}  // namespace velk::store
