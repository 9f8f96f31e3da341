// One keyed SQLCipher connection: encryption with its key, the journal settings every
// connection gets, transactions, bound texts, the statement cache and failures as DbError.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>

#include "platform/store/database.h"
#include "platform/store/page_size_file.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

class DatabaseTest : public TempStore {
 protected:
  std::string FirstBytes(const std::string& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
  long long CountRows(Database& db, const std::string& table) {
    Statement s = db.Prepare("SELECT count(*) FROM " + table);
    EXPECT_TRUE(s.Step());
    return s.Int(0);
  }
};

// Pins a store that writes plain SQLite files (key ignored) or that opens with any key.
TEST_F(DatabaseTest, AFileIsEncryptedAndReopensOnlyWithItsKey) {
  db_.ExecScript("CREATE TABLE T(a TEXT)");
  db_.Exec("INSERT INTO T VALUES(?)", "secret row");
  db_.Close();

  const std::string path = PathOf("Current.db");
  std::string head = FirstBytes(path, 16);
  ASSERT_EQ(head.size(), 16u);
  EXPECT_NE(head, std::string("SQLite format 3\0", 16));

  const std::string wrongKey = "wrong-key-'x'";
  try {
    db_.Open(path, wrongKey, false);
    FAIL() << "opened with a wrong key";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_NOTADB);
    EXPECT_EQ(e.detail(), "the key does not open " + path +
                              ", or its first page is damaged: no log or journal lies beside it to hold another");
    for (const std::string& text : {std::string(e.what()), e.errstr(), e.detail()}) {
      EXPECT_EQ(text.find(wrongKey), std::string::npos) << text;
      EXPECT_EQ(text.find(kKey), std::string::npos) << text;
    }
  }
  EXPECT_FALSE(db_.IsOpen());

  db_.Open(path, kKey, false);
  Statement s = db_.Prepare("SELECT a FROM T");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Text(0), "secret row");
}

// Pins an open without create that quietly makes an empty database where none was.
TEST_F(DatabaseTest, OpeningAMissingFileWithoutCreateFailsAndMakesNoFile) {
  const std::string path = PathOf("2023.db");
  EXPECT_THROW(db_.Open(path, kKey, false), DbError);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(db_.IsOpen());
}

// Pins a connection left in the wrong journal or sync mode (a committed request lost on
// power cut, or a two-file commit that is not atomic).
TEST_F(DatabaseTest, EveryConnectionUsesTheRollbackJournalAndFullSync) {
  Statement journal = db_.Prepare("PRAGMA journal_mode");
  ASSERT_TRUE(journal.Step());
  EXPECT_EQ(journal.Text(0), "delete");
  Statement sync = db_.Prepare("PRAGMA synchronous");
  ASSERT_TRUE(sync.Step());
  EXPECT_EQ(sync.Int(0), 2);  // FULL
}

// Pins database files, and the log beside them, readable by anyone who can enter the folder
// (a copy of the folder keeps the modes). The umask is opened wide on purpose.
TEST_F(DatabaseTest, TheFilesTheStoreMakesAreReadableByTheirOwnerOnly) {
  const mode_t old = ::umask(0);
  Database made;
  made.Open(PathOf("2024.db"), kKey, true);
  ::umask(old);
  made.ExecScript("CREATE TABLE T(a INTEGER)");
  made.SetJournalMode(Database::JournalMode::kWriteAheadLog);
  made.Exec("INSERT INTO T VALUES(1)");
  EXPECT_EQ(Mode(PathOf("2024.db")), 0600u);
  EXPECT_EQ(Mode(PathOf("2024.db-wal")), 0600u);
  EXPECT_EQ(Mode(PathOf("Current.db")), 0600u);
}

// Pins a connection that stays on the write-ahead log where a two-file commit needs the
// rollback journal, or that reopens a file on the log it was left on.
TEST_F(DatabaseTest, TheWriteAheadLogIsTakenAndLeftOutsideTransactionsOnly) {
  using Mode = Database::JournalMode;
  auto journal = [&] {
    Statement s = db_.Prepare("PRAGMA main.journal_mode");
    return s.Step() ? s.Text(0) : "";
  };
  db_.ExecScript("CREATE TABLE T(a INTEGER)");
  db_.SetJournalMode(Mode::kWriteAheadLog);
  EXPECT_EQ(journal(), "wal");
  EXPECT_EQ(db_.journalMode(), Mode::kWriteAheadLog);
  db_.Exec("INSERT INTO T VALUES(1)");

  db_.Begin();
  EXPECT_THROW(db_.SetJournalMode(Mode::kRollback), DbError);
  db_.Rollback();
  EXPECT_EQ(db_.journalMode(), Mode::kWriteAheadLog);
  db_.SetJournalMode(Mode::kRollback);
  EXPECT_EQ(journal(), "delete");
  EXPECT_FALSE(std::filesystem::exists(PathOf("Current.db-wal")));

  db_.SetJournalMode(Mode::kWriteAheadLog);
  db_.Close();
  db_.Open(PathOf("Current.db"), kKey, false);
  EXPECT_EQ(journal(), "delete");
  EXPECT_EQ(db_.journalMode(), Mode::kRollback);
  EXPECT_EQ(CountRows(db_, "T"), 1);
}

// SQLite's automatic checkpoint ran inside the commit that found the log long, so every
// twentieth voucher or so waited for the copy of the log and a sync of the file. The
// commits on the log leave the checkpoint to the connection's checkpointer: the log is
// copied back and started again (it stays short however much is written), and the
// checkpointer's own connection never keeps the file from leaving the log.
TEST_F(DatabaseTest, CommitsOnTheLogLeaveItsCheckpointsToAThreadOfTheirOwn) {
  using Mode = Database::JournalMode;
  db_.ExecScript("CREATE TABLE T(a INTEGER, b TEXT)");
  db_.SetJournalMode(Mode::kWriteAheadLog);
  const std::string text(3000, 'x');
  // The log's header counts the times the log was started again from its beginning.
  const auto logRestarts = [&] {
    std::ifstream log(PathOf("Current.db-wal"), std::ios::binary);
    unsigned char header[16] = {};
    log.read(reinterpret_cast<char*>(header), sizeof header);
    return (std::uint32_t{header[12]} << 24) | (std::uint32_t{header[13]} << 16) | (std::uint32_t{header[14]} << 8) |
           header[15];
  };
  for (int i = 0; i < 600; ++i) {
    db_.Exec("INSERT INTO T VALUES(?,?)", i, text);
    if (db_.walCheckpoints() >= 2 && i % 100 == 99) break;
  }
  for (int wait = 0; wait < 200 && db_.walCheckpoints() < 2; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(db_.walCheckpoints(), 2);
  // Written on, the log is copied back and started again, over and over: it stays short
  // however much is written. Past the first rows the writer pauses a little at each one,
  // so that a checkpointer kept off the processor by a loaded machine still gets its turn.
  const std::uint32_t restartsBefore = logRestarts();
  for (int i = 0; i < 3000 && logRestarts() < restartsBefore + 2; ++i) {
    db_.Exec("INSERT INTO T VALUES(?,?)", i, text);
    if (i >= 600) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(logRestarts(), restartsBefore + 2);

  db_.SetJournalMode(Mode::kRollback);
  EXPECT_FALSE(std::filesystem::exists(PathOf("Current.db-wal")));
  db_.SetJournalMode(Mode::kWriteAheadLog);
  const long long rows = CountRows(db_, "T");
  db_.Close();
  db_.Open(PathOf("Current.db"), kKey, false, Database::Proof::kWholeFile);
  EXPECT_EQ(CountRows(db_, "T"), rows);
}

// Pins a rollback that keeps part of a failed request's writes.
TEST_F(DatabaseTest, ARolledBackTransactionLeavesNothing) {
  db_.ExecScript("CREATE TABLE T(a INTEGER)");
  db_.Begin();
  EXPECT_TRUE(db_.InTransaction());
  db_.Exec("INSERT INTO T VALUES(?)", 1);
  db_.Exec("INSERT INTO T VALUES(?)", 2);
  db_.Rollback();
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(CountRows(db_, "T"), 0);

  {
    Transaction t(db_);
    db_.Exec("INSERT INTO T VALUES(?)", 3);
  }  // not committed
  EXPECT_EQ(CountRows(db_, "T"), 0);

  {
    Transaction t(db_);
    db_.Exec("INSERT INTO T VALUES(?)", 4);
    t.Commit();
  }
  EXPECT_EQ(CountRows(db_, "T"), 1);
  db_.Rollback();  // outside a transaction: nothing happens, nothing is thrown
  EXPECT_EQ(CountRows(db_, "T"), 1);
}

// A stop that cannot wait for long work interrupts the connection: a statement running in
// another thread gives up, the transaction ends rolled back, nothing of it begins or
// commits any more, and a rollback and a detach still run.
TEST_F(DatabaseTest, AnInterruptedConnectionGivesUpItsTransaction) {
  db_.ExecScript("CREATE TABLE T(a INTEGER); INSERT INTO T VALUES(1),(2),(3),(4),(5),(6),(7),(8),(9),(10)");
  db_.Attach(PathOf("2024.db"), "y2024", kKey);
  int code = 0;
  std::thread worker([&] {
    try {
      db_.Begin();
      db_.Exec("INSERT INTO T VALUES(?)", 11);
      // Ten to the eighth rows of a cross join: minutes, unless interrupted.
      Statement endless = db_.Prepare("SELECT count(*) FROM T a, T b, T c, T d, T e, T f, T g, T h");
      endless.Step();
    } catch (const DbError& e) {
      code = e.code();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  db_.Interrupt();
  worker.join();
  EXPECT_EQ(code, SQLITE_INTERRUPT);
  db_.Rollback();
  EXPECT_FALSE(db_.InTransaction());
  try {
    db_.Begin();
    ADD_FAILURE() << "a transaction began on an interrupted connection";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_INTERRUPT);
  }
  db_.Detach("y2024");
  EXPECT_EQ(CountRows(db_, "T"), 10);
  EXPECT_THROW(CountRows(db_, "y2024.sqlite_master"), DbError);  // detached
  db_.Open(PathOf("Current.db"), kKey, false);
  EXPECT_FALSE(db_.interrupted());
  db_.Begin();
  db_.Rollback();
}

// A commit of a transaction whose connection was interrupted fails, and the work is
// rolled back, not half kept.
TEST_F(DatabaseTest, AnInterruptedConnectionCommitsNothing) {
  db_.ExecScript("CREATE TABLE T(a INTEGER)");
  db_.Begin();
  db_.Exec("INSERT INTO T VALUES(?)", 1);
  db_.Interrupt();
  EXPECT_THROW(db_.Commit(), DbError);
  db_.Rollback();
  EXPECT_EQ(CountRows(db_, "T"), 0);
}

// Pins values spliced into SQL text: a quote in a name must neither break the statement
// nor change what it does.
TEST_F(DatabaseTest, BoundTextsWithQuotesAreStoredIntact) {
  db_.ExecScript("CREATE TABLE T(id INTEGER PRIMARY KEY, a TEXT)");
  const std::string cases[] = {
      "O'Brien",    "''",          "it''s", "x'); DELETE FROM T; --",
      "\"双\"引号", "back\\slash", "",      std::string("nul\0inside", 10),
  };
  for (const std::string& text : cases) {
    db_.Exec("INSERT INTO T(a) VALUES(?)", text);
    Statement s = db_.Prepare("SELECT a FROM T WHERE id = ?");
    s.Bind(1, db_.LastInsertId());
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), text);
  }
  EXPECT_EQ(CountRows(db_, "T"), static_cast<long long>(std::size(cases)));
}

// Pins a cached statement handed out again with the previous use's bindings or cursor.
TEST_F(DatabaseTest, ACachedStatementComesBackClearedAndRewound) {
  db_.ExecScript("CREATE TABLE T(a INTEGER, b TEXT)");
  const std::string insert = "INSERT INTO T(a, b) VALUES(?, ?)";
  db_.Prepare(insert).BindAll(1, "first").Step();
  {
    Statement s = db_.Prepare(insert);
    s.Bind(1, 2);  // b left unbound: must be NULL, not "first"
    s.Step();
  }
  Statement check = db_.Prepare("SELECT b FROM T WHERE a = 2");
  ASSERT_TRUE(check.Step());
  EXPECT_TRUE(check.IsNull(0));

  const std::string select = "SELECT a FROM T ORDER BY a";
  {
    Statement s = db_.Prepare(select);
    ASSERT_TRUE(s.Step());
    ASSERT_TRUE(s.Step());  // left on the second row
  }
  Statement again = db_.Prepare(select);
  ASSERT_TRUE(again.Step());
  EXPECT_EQ(again.Int(0), 1);
}

// Pins a cache that hands the same statement to two live handles (an inner query with the
// outer one's text would reset the outer cursor).
TEST_F(DatabaseTest, OneTextPreparedTwiceAtOnceGivesIndependentStatements) {
  db_.ExecScript("CREATE TABLE T(a INTEGER); INSERT INTO T VALUES(1); INSERT INTO T VALUES(2)");
  const std::string select = "SELECT a FROM T WHERE a >= ? ORDER BY a";
  Statement outer = db_.Prepare(select);
  outer.Bind(1, 1);
  std::vector<long long> seen;
  while (outer.Step()) {
    seen.push_back(outer.Int(0));
    Statement inner = db_.Prepare(select);
    inner.Bind(1, 2);
    ASSERT_TRUE(inner.Step());
    EXPECT_EQ(inner.Int(0), 2);
  }
  EXPECT_EQ(seen, (std::vector<long long>{1, 2}));
}

// Pins a statement handle that crashes when it outlives the connection's Close.
TEST_F(DatabaseTest, AStatementHeldAcrossCloseIsReleasedSafely) {
  db_.ExecScript("CREATE TABLE T(a INTEGER); INSERT INTO T VALUES(7)");
  Statement s = db_.Prepare("SELECT a FROM T");
  ASSERT_TRUE(s.Step());
  db_.Close();
  EXPECT_FALSE(db_.IsOpen());
  s = Statement();  // gives the statement back to a closed cache
  db_.Open(PathOf("Current.db"), kKey, false);
  Statement again = db_.Prepare("SELECT a FROM T");
  ASSERT_TRUE(again.Step());
  EXPECT_EQ(again.Int(0), 7);
}

// Pins failures that pass silently: a bad statement, a second statement ignored, use of a
// closed connection.
TEST_F(DatabaseTest, FailuresAreReportedAsDbErrorWithSqliteTexts) {
  try {
    db_.Prepare("SELECT * FROM NoSuchTable");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_ERROR);
    EXPECT_EQ(e.errstr(), sqlite3_errstr(SQLITE_ERROR));
    EXPECT_EQ(e.detail(), "no such table: NoSuchTable");
  }
  db_.ExecScript("CREATE TABLE T(a INTEGER UNIQUE)");
  db_.Exec("INSERT INTO T VALUES(1)");
  try {
    db_.Exec("INSERT INTO T VALUES(1)");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
  }
  EXPECT_THROW(db_.Prepare("SELECT 1; DELETE FROM T"), DbError);
  EXPECT_NO_THROW(db_.Prepare("SELECT 1; "));
  EXPECT_EQ(CountRows(db_, "T"), 1);
  EXPECT_THROW(db_.Prepare("SELECT ?").Bind(2, 1), DbError);
  db_.Close();
  EXPECT_THROW(db_.Prepare("SELECT 1"), DbError);
}

// Pins a second open of one file that is refused or that sees stale data while the first
// connection writes.
TEST_F(DatabaseTest, ASecondConnectionSeesCommittedRowsOnly) {
  db_.ExecScript("CREATE TABLE T(a INTEGER)");
  Database other;
  other.Open(PathOf("Current.db"), kKey, false);
  db_.Begin();
  db_.Exec("INSERT INTO T VALUES(1)");
  EXPECT_EQ(CountRows(other, "T"), 0);
  db_.Commit();
  EXPECT_EQ(CountRows(other, "T"), 1);
}

// SQLite counted the memory it held under one mutex of the whole process, taken at every
// allocation and free of every connection: readers filling their caches at once (the first
// queries after a start) waited for each other there. The setting must reach SQLite before
// its first use, or SQLite keeps counting.
TEST_F(DatabaseTest, SqliteKeepsNoCountOfTheProcesssMemory) {
  db_.ExecScript("create table T(x); insert into T values(randomblob(100000))");
  int used = -1, highest = -1;
  ASSERT_EQ(sqlite3_status(SQLITE_STATUS_MEMORY_USED, &used, &highest, 0), SQLITE_OK);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(highest, 0);
}

// SQLCipher cannot read a page size from an encrypted file: a file made at another size than
// its default opened as a file the key does not open, on every connection that did not know
// the size (a reader, the checkpointer, the next start).
TEST_F(DatabaseTest, APageSizeIsWrittenDownWhenTheFileIsMadeAndEveryConnectionOpensWithIt) {
  const std::string path = PathOf("Large.db");
  {
    Database made;
    made.Open(path, kKey, true, Database::Proof::kKey, 8192);
    made.ExecScript("create table T(x); insert into T values(1)");
  }
  Database owner, reader;
  owner.Open(path, kKey, false, Database::Proof::kWholeFile, 4096);  // the file keeps its own
  EXPECT_EQ(CountRows(owner, "T"), 1);
  std::string faults;
  owner.SetFaultSink([&faults](const std::string& text) { faults += text; });
  owner.SetJournalMode(Database::JournalMode::kWriteAheadLog);
  reader.OpenForQueries(path, kKey);
  EXPECT_EQ(CountRows(reader, "T"), 1);
  Statement size = reader.Prepare("PRAGMA page_size");
  ASSERT_TRUE(size.Step());
  EXPECT_EQ(size.Int(0), 8192);
  size.Reset();
  // A log long enough for the checkpointer, whose connection opens the file too.
  owner.Exec("insert into T select zeroblob(8000) from T, (select 1 from sqlite_master limit 1)");
  for (int i = 0; i < 9; ++i) owner.Exec("insert into T select zeroblob(8000) from T");
  for (int wait = 0; wait < 500 && owner.walCheckpoints() < 1; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(owner.walCheckpoints(), 1);
  EXPECT_EQ(faults, "");
}

// A note that names no page size fails the open, instead of keying the file at a size it may
// not have, and says what to do: it was refused as "database disk image is malformed", which
// sent the user to a sound file.
TEST_F(DatabaseTest, ANoteThatNamesNoPageSizeFailsTheOpenSayingToRemoveIt) {
  for (const char* note : {"", "4096x", "1000", "131072"}) {
    std::ofstream(PageSizePath(PathOf("Current.db")), std::ios::trunc) << note;
    Database other;
    try {
      other.Open(PathOf("Current.db"), kKey, false);
      ADD_FAILURE() << "opened with the note \"" << note << "\"";
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), SQLITE_CANTOPEN) << note;
      EXPECT_EQ(e.detail(), PageSizePath(PathOf("Current.db")) + " names no page size: remove it") << note;
    }
  }
}

}  // namespace
}  // namespace velk::store::testing
