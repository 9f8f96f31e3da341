// The proof of a whole file as the server opens Current.db (its 4 KiB pages, every page
// proven), met by faults that say nothing of the books, and by an old log of the file put
// back beside it.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/file_key.h"
#include "platform/store/private_copy.h"
#include "platform/store/tests/faulty_sqlite.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kPageSize = 4096;
constexpr int kRows = 200;

using Files = std::map<std::string, std::string>;

class WholeFileProofTest : public TempStore {
 protected:
  std::string Path() const { return PathOf("Books.db"); }

  // Values spread over the whole index, and the same in every run.
  static void Insert(Database& db, int from, int to) {
    Transaction tx(db);
    for (int x = from; x < to; ++x)
      db.Exec("insert into T values(?, printf('%0300d', ?))", x, static_cast<long long>(x) * 7919 % 10007);
    tx.Commit();
  }

  // Books.db of kRows rows and an index on them, on the write-ahead log; withLog: with the
  // log of the last row's change, as a kill leaves it.
  Files MakeBooks(bool withLog) {
    PutBack({});
    {
      Database made;
      made.Open(Path(), kKey, true, Database::Proof::kKey, kPageSize);
      made.ExecScript("create table T(x integer primary key, z); create index TZ on T(z)");
      Insert(made, 0, kRows);
      made.SetJournalMode(Database::JournalMode::kWriteAheadLog);
      if (withLog) {
        // The log of that change alone, which leaves every page where it was: page 1 too.
        made.ExecScript("PRAGMA wal_checkpoint(TRUNCATE)");
        made.Exec("update T set z=printf('%0300d', x * 7919 % 10007 + 1) where x=?", kRows - 1);
        killed_ = FilesOf("Books.db");
      }
    }  // the close copies the log into the file
    return withLog ? killed_ : FilesOf("Books.db");
  }

  // The folder's Books.db files replaced by these.
  void PutBack(const Files& files) {
    for (const auto& [name, bytes] : FilesOf("Books.db")) fs::remove(PathOf(name));
    for (const auto& [name, bytes] : files) std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }

  static long long Rows(Database& db) {
    Statement count = db.Prepare("select count(*) from T");
    return count.Step() ? count.Int(0) : -1;
  }

  void Open(Database& db) { db.Open(Path(), kKey, false, Database::Proof::kWholeFile, kPageSize); }

  // The files as the books hold them. The log's shared index (-shm) is built again from the
  // log by whatever reads through the log first, a proof too: its bytes hold nothing of the
  // books, only whether it is there.
  static Files Books(Files files) {
    if (auto index = files.find("Books.db-shm"); index != files.end()) index->second = "the log's index";
    return files;
  }

  Files killed_;
};

// Memory running out for SQLite at each point of the open of a file in turn, alone and beside
// the log a kill left. The proof answered SQLITE_NOMEM as a key that opens nothing, and a page
// the check could not get for want of memory ("unable to get the page. error code=7") as a
// damaged file: an operator told so restores a backup over sound books. Memory that ran out is
// refused as what it is, the proof's refusal leaving the folder as it was (one after it, as the
// file opens, may have merged the log that proved its own), and the books open whole once
// there is memory again.
TEST_F(WholeFileProofTest, AnAllocationThatFailsIsRefusedAsMemoryAndNeverAsTheBooksFault) {
  constexpr int kTries = 30;  // points spread over the whole open
  for (const bool withLog : {false, true}) {
    SCOPED_TRACE(withLog ? "beside the log a kill left" : "alone");
    const Files made = MakeBooks(withLog);
    const std::shared_ptr<const FileKey> key = FileKey::Of(Path(), kKey);  // derived once, as a start keeps it
    FailSqliteAllocationsFrom(0);
    {
      Database db;
      Open(db);
    }
    const long allocations = SqliteAllocationsSince();
    int refused = 0;
    for (long n = 1; n <= allocations; n += allocations / kTries + 1) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
      PutBack(made);
      FailSqliteAllocationsFrom(n);
      try {
        Database db;
        Open(db);
        FailSqliteAllocationsFrom(0);
        EXPECT_EQ(Rows(db), kRows);
        continue;
      } catch (const DbError& e) {
        FailSqliteAllocationsFrom(0);
        EXPECT_EQ(e.code() & 0xff, SQLITE_NOMEM) << e.what();
        // The proof's refusal, before any connection that may write: the folder as it was.
        if (const auto* proof = dynamic_cast<const OpenRefused*>(&e)) {
          EXPECT_EQ(proof->reason(), OpenRefused::Reason::kMemory) << e.what();
          EXPECT_TRUE(Books(FilesOf("Books.db")) == Books(made)) << "a refused proof changed the folder";
          ++refused;
        }
      }
      Database after;
      Open(after);
      EXPECT_EQ(Rows(after), kRows);
    }
    EXPECT_GT(refused, 0) << "no allocation of the proof failed";
  }
}

// Where a page reads back wrong once.
struct Misread {
  const char* what;
  bool withLog;
  int page;  // 0: the one in the midst of the file
};

const Misread kMisreads[] = {
    {"page 1, alone", false, 1},
    {"a page in the midst, alone", false, 0},
    {"page 1, beside the log a kill left", true, 1},
    {"a page in the midst, beside the log a kill left", true, 0},
};

// SQLCipher answers an allocation that fails inside its cipher as a page whose authentication
// fails: page 1 "not a database", any other "btreeInitPage() returns error code 11" to the
// check. A sound file was then refused as one the key does not open, or as damaged. A page
// that reads back wrong once looks the same to it, and a second reading finds it sound.
TEST_F(WholeFileProofTest, APageThatReadsBackWrongOnceIsReadAgainBeforeTheBooksAreRefused) {
  for (const Misread& m : kMisreads) {
    SCOPED_TRACE(m.what);
    PutBack(MakeBooks(m.withLog));
    const std::int64_t page = m.page != 0 ? m.page : static_cast<std::int64_t>(fs::file_size(Path()) / kPageSize / 2);
    MisreadOnce("/Books.db", (page - 1) * kPageSize + 100);  // inside the page's enciphered bytes
    Database db;
    try {
      Open(db);
    } catch (const DbError& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    EXPECT_EQ(Rows(db), kRows);
    EXPECT_FALSE(MisreadPending()) << "the page was never read";
  }
}

// A kill while a start proves the books on a private copy leaves that copy of the books in the
// temporary folder, and every such kill another. The next proof of the same file removes
// them, and leaves those of other files alone.
TEST_F(WholeFileProofTest, ACopyAKilledProofLeftBehindIsRemovedByTheNextProofOfTheSameFile) {
  PutBack(MakeBooks(true));
  std::vector<std::string> left;
  for (const std::string& of : {Path(), PathOf("Other.db")}) {
    std::string folder = (fs::temp_directory_path() / (detail::PrivateCopy::NamePrefix(of) + "XXXXXX")).string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    std::ofstream(folder + "/Books.db") << "a copy of the books";
    left.push_back(folder);
  }
  Database db;
  Open(db);
  EXPECT_FALSE(fs::exists(left[0])) << left[0];
  EXPECT_TRUE(fs::exists(left[1])) << left[1];
  fs::remove_all(left[1]);
}

// A log of the file taken while its writer ran, put back beside the file after later changes
// (a restore of Current.db into a folder that kept its old Current.db-wal): SQLite reads the
// file through it without a word, the rows changed since lost and the index holding rows the
// table no longer has. The start must check every index after merging a log it did not write,
// name the log and leave it and the file as they are.
TEST_F(WholeFileProofTest, AnOldLogPutBackBesideANewerFileIsNamedAndLeftWhereItLies) {
  std::string oldLog;
  {
    Database made;
    made.Open(Path(), kKey, true, Database::Proof::kKey, kPageSize);
    made.ExecScript("create table T(x integer primary key, z); create index TZ on T(z)");
    Insert(made, 0, kRows / 2);
    made.SetJournalMode(Database::JournalMode::kWriteAheadLog);
    Insert(made, kRows / 2, kRows);
    oldLog = FilesOf("Books.db")["Books.db-wal"];
    made.Exec("update T set z=printf('%0300d', x + 20000) where x < ?", kRows / 4);
  }  // the close copies the log into the file
  std::ofstream(Path() + "-wal", std::ios::binary) << oldLog;
  const Files before = FilesOf("Books.db");
  Database db;
  try {
    Open(db);
    ADD_FAILURE() << "opened with " << Rows(db) << " rows";
  } catch (const DbError& e) {
    const auto* refused = dynamic_cast<const OpenRefused*>(&e);
    ASSERT_NE(refused, nullptr) << e.what();
    EXPECT_EQ(refused->reason(), OpenRefused::Reason::kForeignLog) << e.what();
    EXPECT_NE(e.detail().find("Books.db-wal beside"), std::string::npos) << e.detail();
  }
  EXPECT_TRUE(FilesOf("Books.db") == before) << "the refused open changed the folder";
}

}  // namespace
}  // namespace velk::store::testing
