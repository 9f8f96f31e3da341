// The kept page cache (kept_page_cache.h) with readers on threads of their own while the
// writer works on the file: whatever the writer does, every read transaction sees one commit
// whole. The rows' N always sum to 0 (the writer moves amounts between rows) and the writer
// keeps their weighted sum, sum(Id*N), in a row of its own in each commit: a page handed
// back from before a commit that changed it breaks one sum or the other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/kept_page_cache.h"
#include "platform/store/test_hooks.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 3000;
constexpr int kMovesSpilled = 300;  // enough to spill the writer's small cache into the log
constexpr int kFreedRows = 200;
constexpr auto kBudget = std::chrono::milliseconds(1200);  // a page size

// What the writer does, once each in a round, in this order.
enum class Step {
  kCommit,
  kRollback,
  kRollbackToSavepoint,
  kFreeThenReuse,
  kCheckpointPassive,
  kCheckpointFull,
  kCheckpointRestart,
  kCheckpointTruncate,
};
constexpr Step kRound[] = {Step::kCommit,         Step::kCheckpointPassive,   Step::kRollback,
                           Step::kCheckpointFull, Step::kRollbackToSavepoint, Step::kCheckpointRestart,
                           Step::kFreeThenReuse,  Step::kCheckpointTruncate};

class Writer {
 public:
  Writer(Database& db, unsigned seed, std::atomic<long long>& commits) : db_(db), random_(seed), commits_(commits) {}

  void Run(Step step) {
    switch (step) {
      case Step::kCommit: {
        Transaction tx(db_);
        Moves(kMovesSpilled);
        Commit(tx);
        break;
      }
      case Step::kRollback: {
        Transaction tx(db_);
        Moves(kMovesSpilled);
        break;
      }
      case Step::kRollbackToSavepoint: {
        Transaction tx(db_);
        Moves(20);
        db_.Exec("SAVEPOINT half");
        Moves(kMovesSpilled);
        db_.Exec("ROLLBACK TO half");
        Moves(20);
        db_.Exec("RELEASE half");
        Commit(tx);
        break;
      }
      case Step::kFreeThenReuse: FreeThenReuse(); break;
      case Step::kCheckpointPassive: db_.ExecScript("PRAGMA wal_checkpoint(PASSIVE)"); break;
      case Step::kCheckpointFull: db_.ExecScript("PRAGMA wal_checkpoint(FULL)"); break;
      case Step::kCheckpointRestart: db_.ExecScript("PRAGMA wal_checkpoint(RESTART)"); break;
      case Step::kCheckpointTruncate: db_.ExecScript("PRAGMA wal_checkpoint(TRUNCATE)"); break;
    }
  }

 private:
  int Row() { return std::uniform_int_distribution<int>(1, kRows)(random_); }

  void Moves(int count) {
    for (int i = 0; i < count; ++i) {
      const int from = Row(), to = Row(), amount = std::uniform_int_distribution<int>(1, 100)(random_);
      db_.Exec("update T set N=N-? where Id=?", amount, from);
      db_.Exec("update T set N=N+? where Id=?", amount, to);
      db_.Exec("update Kept set Weighted=Weighted+?", static_cast<long long>(amount) * (to - from));
    }
  }

  // A run of rows deleted, their amounts moved to a row outside it first, and their pages
  // freed; then made again with other lengths in a second commit, on the freed pages.
  void FreeThenReuse() {
    const int first = std::uniform_int_distribution<int>(2, kRows - kFreedRows)(random_);
    const int last = first + kFreedRows - 1;
    {
      Transaction tx(db_);
      db_.Exec("update Kept set Weighted=Weighted+(select sum((1-Id)*N) from T where Id between ? and ?)", first, last);
      db_.Exec("update T set N=N+(select sum(N) from T where Id between ? and ?) where Id=1", first, last);
      db_.Exec("delete from T where Id between ? and ?", first, last);
      Commit(tx);
    }
    Transaction tx(db_);
    for (int id = first; id <= last; ++id)
      db_.Exec("insert into T values(?,0,zeroblob(?))", id, std::uniform_int_distribution<int>(100, 900)(random_));
    Commit(tx);
  }

  void Commit(Transaction& tx) {
    tx.Commit();
    ++commits_;
  }

  Database& db_;
  std::mt19937 random_;
  std::atomic<long long>& commits_;
};

// A reader that checks both sums in read transactions of their own, after queries of some
// rows: back to back, or (spread) each after a commit of its own, from an emptied cache, so
// that the check finds pages read at several commits in the cache.
class Reader {
 public:
  struct Shared {
    std::string path;
    std::atomic<bool> stop{false}, faulted{false};
    std::atomic<long long> commits{0};
  };

  Reader(Shared& shared, bool spread, unsigned seed) : shared_(shared), spread_(spread), random_(seed) {
    db_.OpenForQueries(shared.path, testing::kKey);
    db_.SetPageCacheKiB(64 * 1024);
  }

  void Run() {
    try {
      while (!shared_.stop.load() && fault_.empty()) {
        if (spread_) db_.ReleaseCache();
        for (int i = 0; i < kQueriesBeforeACheck; ++i) {
          if (spread_) WaitForACommit();
          const int first = std::uniform_int_distribution<int>(1, kRows)(random_);
          InReadTransaction([&] { Sum("select sum(N) from T where Id between ? and ?", first, first + 300); });
        }
        InReadTransaction([&] { Check(); });
      }
    } catch (const DbError& e) {
      db_.Rollback();
      fault_ = e.what();
    }
    if (!fault_.empty()) shared_.faulted = true;
  }

  // Read once the reader's thread has ended.
  const std::string& fault() const { return fault_; }
  long long checks() const { return checks_; }

 private:
  static constexpr int kQueriesBeforeACheck = 3;

  void WaitForACommit() {
    const long long seen = shared_.commits.load();
    while (shared_.commits.load() == seen && !shared_.stop.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  template <class F>
  void InReadTransaction(F read) {
    db_.BeginRead();
    read();
    db_.Rollback();
  }

  template <class... A>
  long long Sum(const char* sql, A... args) {
    Statement s = db_.Prepare(sql);
    s.BindAll(args...);
    return s.Step() ? s.Int(0) : -1;
  }

  void Check() {
    const long long kept = Sum("select Weighted from Kept");
    const long long sum = Sum("select sum(N) from T"), weighted = Sum("select sum(Id*N) from T");
    ++checks_;
    if (sum != 0 || weighted != kept)
      fault_ = "sum " + std::to_string(sum) + ", weighted " + std::to_string(weighted) + " where kept " +
               std::to_string(kept);
  }

  Shared& shared_;
  const bool spread_;
  std::mt19937 random_;
  Database db_;
  std::string fault_;
  long long checks_ = 0;
};

class KeptPageCacheThreadsTest : public testing::TempStore {
 protected:
  void TearDown() override {
    detail::HandKeptPagesBackUnchecked(false);
    TempStore::TearDown();
  }

  // The writer's rounds, for the budget (at least one whole round) or until a reader finds
  // a fault; the readers' faults, none when all is well.
  std::vector<std::string> ReadWhileTheWriterWorks(int pageSize, long long* checks = nullptr) {
    Reader::Shared shared;
    shared.path = PathOf("Busy-" + std::to_string(pageSize) + ".db");
    Database writer;
    writer.Open(shared.path, testing::kKey, true, Database::Proof::kKey, pageSize);
    writer.SetJournalMode(Database::JournalMode::kWriteAheadLog);
    Fill(writer);
    writer.SetPageCacheKiB(16);
    // A checkpoint that waits for readers gives up soon, as a busy one: there are more to come.
    writer.ExecScript("PRAGMA busy_timeout=100");
    std::vector<std::unique_ptr<Reader>> readers;
    for (bool spread : {true, false}) readers.push_back(std::make_unique<Reader>(shared, spread, readers.size() + 1));
    std::vector<std::thread> threads;
    for (auto& reader : readers) threads.emplace_back([&reader] { reader->Run(); });
    Writer work(writer, static_cast<unsigned>(pageSize), shared.commits);
    std::vector<std::string> faults;
    try {
      const Clock::time_point end = Clock::now() + kBudget;
      for (int round = 0; round == 0 || (Clock::now() < end && !shared.faulted.load()); ++round)
        for (Step step : kRound) work.Run(step);
    } catch (const DbError& e) {
      faults.push_back(std::string("the writer: ") + e.what());
    }
    shared.stop = true;
    for (std::thread& t : threads) t.join();
    for (const auto& r : readers) {
      if (!r->fault().empty()) faults.push_back(r->fault());
      if (checks) *checks += r->checks();
    }
    return faults;
  }

 private:
  static void Fill(Database& db) {
    db.ExecScript("create table T(Id integer primary key, N integer, Pad blob); create table Kept(Weighted integer)");
    Transaction tx(db);
    for (int id = 1; id <= kRows; ++id) db.Exec("insert into T values(?,0,zeroblob(300))", id);
    db.Exec("insert into Kept values(0)");
    tx.Commit();
  }
};

constexpr int kPageSizes[] = {4096, 1024};

// Readers on threads of their own while the writer spills transactions into the log, rolls
// them back whole or to a savepoint, frees pages and fills them again, and checkpoints in
// every mode: each read transaction sees the sums of one commit.
TEST_F(KeptPageCacheThreadsTest, EveryReadTransactionSeesOneCommitWhileTheWriterWorks) {
  for (int pageSize : kPageSizes) {
    SCOPED_TRACE(std::to_string(pageSize) + "-byte pages");
    long long checks = 0;
    EXPECT_EQ(ReadWhileTheWriterWorks(pageSize, &checks), std::vector<std::string>{});
    EXPECT_GT(checks, 2);
  }
}

// The check above catches a cache that hands kept pages back without asking whether a
// commit changed them since.
TEST_F(KeptPageCacheThreadsTest, PagesHandedBackUncheckedBreakTheReadersSums) {
  detail::HandKeptPagesBackUnchecked(true);
  for (int pageSize : kPageSizes) {
    SCOPED_TRACE(std::to_string(pageSize) + "-byte pages");
    EXPECT_NE(ReadWhileTheWriterWorks(pageSize), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace velk::store
