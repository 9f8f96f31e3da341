// Archives attached to the current connection: one statement spans both files, a write to
// both commits in both or neither, and a wrong key or a bad alias is refused.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include "platform/store/database.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

// A current database and a keyed archive of 2023 attached as y2023, each with a Vouchers
// table holding one row.
class AttachTest : public TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Database archive;
    archive.Open(PathOf("2023.db"), kKey, true);
    archive.ExecScript("CREATE TABLE Vouchers(Id INTEGER, Summary TEXT)");
    archive.Exec("INSERT INTO Vouchers VALUES(?, ?)", 1, "old year");
    archive.Close();
    db_.ExecScript("CREATE TABLE Vouchers(Id INTEGER, Summary TEXT)");
    db_.Exec("INSERT INTO Vouchers VALUES(?, ?)", 1, "this year");
    db_.Attach(PathOf("2023.db"), "y2023", kKey);
  }
  long long Count(const std::string& table) {
    Statement s = db_.Prepare("SELECT count(*) FROM " + table);
    EXPECT_TRUE(s.Step());
    return s.Int(0);
  }
};

// Pins an archive that cannot be read beside the current file in one statement.
TEST_F(AttachTest, AnAttachedArchiveJoinsTheCurrentFileInOneStatement) {
  Statement s = db_.Prepare("SELECT c.Summary, a.Summary FROM main.Vouchers c JOIN y2023.Vouchers a ON a.Id = c.Id");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Text(0), "this year");
  EXPECT_EQ(s.Text(1), "old year");
  EXPECT_FALSE(s.Step());
}

// Pins a two-file write that commits in one file and not the other.
TEST_F(AttachTest, AWriteIntoBothFilesCommitsInBothOrNeither) {
  db_.Begin();
  db_.Exec("INSERT INTO main.Vouchers VALUES(2, 'rolled back')");
  db_.Exec("INSERT INTO y2023.Vouchers SELECT Id, Summary FROM main.Vouchers WHERE Id = 2");
  db_.Rollback();
  EXPECT_EQ(Count("main.Vouchers"), 1);
  EXPECT_EQ(Count("y2023.Vouchers"), 1);

  db_.Begin();
  db_.Exec("INSERT INTO main.Vouchers VALUES(3, 'kept')");
  db_.Exec("INSERT INTO y2023.Vouchers SELECT Id, Summary FROM main.Vouchers WHERE Id = 3");
  db_.Commit();
  db_.Detach("y2023");
  db_.Close();

  Database archive;
  archive.Open(PathOf("2023.db"), kKey, false);
  Statement s = archive.Prepare("SELECT Summary FROM Vouchers WHERE Id = 3");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Text(0), "kept");
}

// Pins an archive opened with a wrong key, and that key showing up in the error.
TEST_F(AttachTest, AnArchiveWithAnotherKeyIsRefusedWithoutNamingTheKey) {
  const std::string wrongKey = "not-the-key";
  try {
    db_.Attach(PathOf("2023.db"), "y2022", wrongKey);
    FAIL() << "attached with a wrong key";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_NOTADB);
    EXPECT_EQ(std::string(e.what()).find(wrongKey), std::string::npos);
    EXPECT_EQ(e.detail().find(wrongKey), std::string::npos);
  }
}

// Pins outside text reaching SQL as an identifier through the alias.
TEST_F(AttachTest, AnAliasThatIsNoPlainIdentifierIsRefused) {
  for (const char* alias : {"", "2023", "y2023 KEY ''", "y-1", "y1;DROP", "\"y\"", "年"}) {
    EXPECT_THROW(db_.Attach(PathOf("x.db"), alias, kKey), DbError) << alias;
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("x.db")));
}

// Pins an attach that changes the files of an open transaction, and a detach that throws
// out of cleanup code. The detach says whether the alias stays attached: a reader lent again
// with a year attached failed every later query of that year.
TEST_F(AttachTest, AttachIsRefusedInsideATransactionAndDetachNeverThrows) {
  db_.Begin();
  EXPECT_THROW(db_.Attach(PathOf("2024.db"), "y2024", kKey), DbError);
  EXPECT_FALSE(db_.Detach("y2023"));  // refused inside the transaction, quietly
  db_.Rollback();
  EXPECT_EQ(Count("y2023.Vouchers"), 1);
  EXPECT_TRUE(db_.Detach("y2023"));
  EXPECT_TRUE(db_.Detach("y2023"));  // no longer attached
  EXPECT_TRUE(db_.Detach("bad alias"));
  EXPECT_THROW(db_.Prepare("SELECT * FROM y2023.Vouchers"), DbError);
}

// Year-end makes a new archive by attaching a name that does not exist yet: it must come
// out keyed, not as a plain file.
TEST_F(AttachTest, AttachingAMissingFileMakesANewKeyedArchive) {
  db_.Attach(PathOf("2024.db"), "y2024", kKey);
  db_.ExecScript("CREATE TABLE y2024.Years(Year TEXT)");
  db_.Exec("INSERT INTO y2024.Years VALUES(?)", "2024");
  db_.Detach("y2024");
  Database plain;
  EXPECT_THROW(plain.Open(PathOf("2024.db"), "", false), DbError);
  plain.Open(PathOf("2024.db"), kKey, false);
  Statement s = plain.Prepare("SELECT Year FROM Years");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Text(0), "2024");
}

// SQLite makes an attached file only on a connection opened with create; the server opens
// an existing Current.db without. A year-end on a restarted server must still make its
// archive.
TEST_F(AttachTest, AConnectionOpenedWithoutCreateStillMakesAMissingArchive) {
  db_.Close();
  db_.Open(PathOf("Current.db"), kKey, false);
  db_.Attach(PathOf("2024.db"), "y2024", kKey);
  db_.ExecScript("CREATE TABLE y2024.Years(Year TEXT)");
  db_.Detach("y2024");
  Database archive;
  archive.Open(PathOf("2024.db"), kKey, false);
  EXPECT_NO_THROW(archive.Prepare("SELECT Year FROM Years"));
}

// Pins a two-file commit that is atomic only per file: the main file on the write-ahead log
// goes back to the rollback journal for it, and the archive never leaves it.
TEST_F(AttachTest, ATwoFileCommitRunsOnTheRollbackJournal) {
  auto archiveMode = [&] {
    Statement mode = db_.Prepare("PRAGMA y2023.journal_mode");
    return mode.Step() ? mode.Text(0) : "";
  };
  db_.Detach("y2023");
  db_.SetJournalMode(Database::JournalMode::kWriteAheadLog);
  db_.Attach(PathOf("2023.db"), "y2023", kKey);  // attached while the main file is on the log
  EXPECT_EQ(archiveMode(), "delete");
  db_.SetJournalMode(Database::JournalMode::kRollback);
  EXPECT_EQ(archiveMode(), "delete");
  db_.Begin();
  db_.Exec("INSERT INTO main.Vouchers VALUES(2, 'both')");
  db_.Exec("INSERT INTO y2023.Vouchers VALUES(2, 'both')");
  db_.Commit();
  EXPECT_EQ(Count("main.Vouchers") + Count("y2023.Vouchers"), 4);
}

}  // namespace
}  // namespace velk::store::testing
