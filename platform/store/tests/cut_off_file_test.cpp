// Opening a file that a kill left inside a checkpoint, or that was cut short: the owner opens
// it as the server opens Current.db (the whole file proven, at its owner's 4 KiB pages).
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/store/database.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kPageSize = 4096;
constexpr int kRows = 400;  // pages beyond those of the file's last checkpoint
constexpr int kCommits = 4;
constexpr const char* kOtherKey = "another passphrase";

enum class Left {
  kPageOneWritten,  // killed inside a checkpoint that had written page 1 and not grown the file
  kCutShort,        // a copy of the whole file that stopped at a whole number of pages, no log beside
};

class CutOffFileTest : public TempStore {
 protected:
  std::string Path() const { return PathOf("Books.db"); }

  // The file grown by commits on the log since its last checkpoint, as a kill leaves it.
  void MakeFile(Left left) {
    std::string checkpointed;
    {
      Database made;
      made.Open(Path(), kKey, true, Database::Proof::kKey, kPageSize);
      made.ExecScript("create table T(x)");
      made.SetJournalMode(Database::JournalMode::kWriteAheadLog);
      for (int commit = 0; commit < kCommits; ++commit) {
        Transaction tx(made);
        for (int i = 0; i < kRows / kCommits; ++i)
          made.Exec("insert into T values(?)", std::string(kPageSize / 2, 'x'));
        tx.Commit();
      }
      for (const char* file : {"", "-wal"}) fs::copy_file(Path() + file, Path() + file + ".killed");
    }  // the close copies the log into the file: its page 1 is the log's newest
    checkpointed = Bytes(Path());
    for (const char* file : {"", "-wal"}) fs::rename(Path() + file + ".killed", Path() + file);
    ASSERT_LT(fs::file_size(Path()), checkpointed.size()) << "the file grew by no page since its checkpoint";
    if (left == Left::kPageOneWritten) {
      std::fstream f(Path(), std::ios::in | std::ios::out | std::ios::binary);
      f.write(checkpointed.data(), kPageSize);
    } else {
      fs::remove(Path() + "-wal");
      std::ofstream(Path(), std::ios::binary | std::ios::trunc)
          << checkpointed.substr(0, checkpointed.size() / 2 / kPageSize * kPageSize);
    }
  }

  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::map<std::string, std::string> Files() const { return FilesOf("Books.db"); }
};

struct CutOffCase {
  const char* what;
  Left left;
  const char* key;
  int refusedWith;  // 0: opens with every row
  OpenRefused::Reason reason = OpenRefused::Reason::kKey;
  const char* refusalNames = nullptr;
};

const CutOffCase kCutOffCases[] = {
    {"killed after a checkpoint wrote page 1", Left::kPageOneWritten, kKey, 0},
    {"killed after a checkpoint wrote page 1, opened with another key", Left::kPageOneWritten, kOtherKey, SQLITE_NOTADB,
     OpenRefused::Reason::kKey, "the key does not open"},
    {"cut short at a whole number of pages", Left::kCutShort, kKey, SQLITE_CORRUPT, OpenRefused::Reason::kNotADatabase,
     "Books.db is damaged"},
    {"cut short at a whole number of pages, opened with another key", Left::kCutShort, kOtherKey, SQLITE_NOTADB,
     OpenRefused::Reason::kKeyOrFirstPage, "the key does not open"},
};

// Read without its log, a file whose checkpoint a kill cut off names in page 1 more pages
// than it holds, and SQLite answers "malformed": it was refused as a file its key does not
// open, although the log holds every commit; a file cut short was refused so too. The key is
// refused only where it opens no page 1, leaving the folder as it was; a damaged file is
// refused as damaged.
TEST_F(CutOffFileTest, AFileLeftInsideACheckpointOpensWithItsLogAndOneCutShortIsRefusedAsDamaged) {
  for (const CutOffCase& c : kCutOffCases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, bytes] : Files()) fs::remove(PathOf(name));
    ASSERT_NO_FATAL_FAILURE(MakeFile(c.left));
    const auto before = Files();
    Database db;
    try {
      db.Open(Path(), c.key, false, Database::Proof::kWholeFile, kPageSize);
    } catch (const DbError& e) {
      EXPECT_EQ(e.code(), c.refusedWith) << e.detail();
      const auto* refused = dynamic_cast<const OpenRefused*>(&e);
      ASSERT_NE(refused, nullptr) << e.detail();
      EXPECT_EQ(refused->reason(), c.reason);
      EXPECT_NE(e.detail().find(c.refusalNames), std::string::npos) << e.detail();
      EXPECT_TRUE(Files() == before) << "a refused open changed the folder";
      continue;
    }
    ASSERT_EQ(c.refusedWith, 0) << "opened";
    Statement rows = db.Prepare("select count(*) from T");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), kRows);
  }
}

}  // namespace
}  // namespace velk::store::testing
