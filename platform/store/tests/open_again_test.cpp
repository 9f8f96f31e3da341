// An owner's connection opened again before its next use after a failure: what it reads is
// the file, keyed as it was, with the settings its owner gave it; while it cannot be opened,
// every use fails saying so, and it opens once it can.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

class OpenAgainTest : public TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    db_.SetFaultSink([this](const std::string& text) { faults_.push_back(text); });
  }
  long long Number(const std::string& sql) {
    Statement s = db_.Prepare(sql);
    return s.Step() ? s.Int(0) : -1;
  }
  std::vector<std::string> faults_;
};

// A file made at another page size than SQLCipher's default and left on the log: opened again
// at the default, it read as no database; without its checkpointer, the log grew for ever.
// Opened again, it reads the rows at its own size, with the page cache its owner set, on the
// log with a checkpointer, and no other file attached.
TEST_F(OpenAgainTest, AConnectionOpenedAgainKeepsItsPageSizeCacheAndLogAndDropsWhatItAttached) {
  db_.Close();
  const std::string path = PathOf("Large.db");
  db_.Open(path, kKey, true, Database::Proof::kKey, 8192);
  db_.ExecScript("create table T(x); insert into T values(1)");
  db_.SetPageCacheKiB(3000);
  db_.SetJournalMode(Database::JournalMode::kWriteAheadLog);
  db_.Attach(PathOf("Other.db"), "other", kKey);

  db_.OpenAgainBeforeNextUse();
  EXPECT_EQ(Number("select count(*) from T"), 1);
  ASSERT_EQ(faults_.size(), 1u);
  EXPECT_NE(faults_[0].find("opened again"), std::string::npos) << faults_[0];
  EXPECT_EQ(Number("PRAGMA cache_size"), -3000);
  EXPECT_EQ(Number("PRAGMA page_size"), 8192);
  EXPECT_EQ(sqlite3_db_filename(db_.handle(), "other"), nullptr);
  EXPECT_EQ(db_.journalMode(), Database::JournalMode::kWriteAheadLog);
  // A log long enough for the checkpointer.
  db_.Exec("insert into T select zeroblob(8000) from T");
  for (int i = 0; i < 9; ++i) db_.Exec("insert into T select zeroblob(8000) from T");
  for (int wait = 0; wait < 500 && db_.walCheckpoints() < 1; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(db_.walCheckpoints(), 1);
}

// While the file cannot be opened (moved away, say), nothing runs on the connection and each
// use says why, said once to the fault sink; once it is back, the connection opens and reads.
TEST_F(OpenAgainTest, WhileItCannotBeOpenedEveryUseFailsSayingSoUntilItOpens) {
  db_.ExecScript("create table T(x); insert into T values(1)");
  const std::string path = PathOf("Current.db");
  std::filesystem::rename(path, path + ".away");
  db_.OpenAgainBeforeNextUse();
  for (int use = 0; use < 2; ++use) {
    try {
      db_.Begin();
      FAIL() << "a transaction began on a connection that could not be opened again";
    } catch (const DbError& e) {
      EXPECT_NE(e.detail().find("cannot be opened again"), std::string::npos) << e.detail();
    }
  }
  EXPECT_EQ(faults_.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(path)) << "the failed open made a new file";
  std::filesystem::rename(path + ".away", path);
  EXPECT_EQ(Number("select count(*) from T"), 1);
  EXPECT_EQ(faults_.size(), 2u);
}

}  // namespace
}  // namespace velk::store::testing
