// Opening a file whose page-size note is missing or names another size than the file's: a
// copy or a restore of the file alone, or beside the note of another file. The owner that
// makes its files at 4 KiB opens them as the server opens Current.db.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/store/database.h"
#include "platform/store/page_size_file.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

constexpr int kOwnersPageSize = 4096;

class PageSizeNoteTest : public TempStore {
 protected:
  std::string Path() const { return PathOf("Books.db"); }

  // A file as its owner leaves it at a stop: made at the size, holding a row, on the
  // write-ahead log; or at a kill, with a commit still in the log. Then its note is removed,
  // or replaced by the given one.
  void MakeFile(int pageSize, const char* note, bool killed) {
    {
      Database made;
      made.Open(Path(), kKey, true, Database::Proof::kKey, pageSize);
      made.ExecScript("create table T(x); insert into T values('kept')");
      made.SetJournalMode(Database::JournalMode::kWriteAheadLog);
      if (killed) {
        made.ExecScript("insert into T values('logged')");
        // The file before its log: a checkpoint meanwhile copies only what the log holds.
        for (const char* file : {"", "-wal"}) std::filesystem::copy_file(Path() + file, Path() + file + ".killed");
      }
    }
    if (killed)
      for (const char* file : {"", "-wal"}) std::filesystem::rename(Path() + file + ".killed", Path() + file);
    std::filesystem::remove(PageSizePath(Path()));
    if (note) std::ofstream(PageSizePath(Path())) << note;
  }

  // Books.db and every file named after it (its log, its note, ...), with their bytes.
  std::map<std::string, std::string> Files() const { return FilesOf("Books.db"); }
};

struct NoteCase {
  const char* what;
  int madeAt;        // the file's page size; 0: no file yet
  const char* note;  // beside it; nullptr: none
  const char* key;
  int opensAt;                      // 0: refused, with everything left as it was
  int refusedWith;                  // the code then
  const char* refusalNames;         // a text its description holds then
  bool killed = false;              // the owner killed with a commit in the log
  const char* noteBegun = nullptr;  // the text of a write of the note a kill cut short; nullptr: none
};

constexpr const char* kOtherKey = "another passphrase";

const NoteCase kNoteCases[] = {
    {"a 4 KiB file without its note", 4096, nullptr, kKey, 4096, 0, nullptr},
    {"a 1 KiB file without its note", 1024, nullptr, kKey, 1024, 0, nullptr},
    {"a 4 KiB file beside its own note", 4096, "4096\n", kKey, 4096, 0, nullptr},
    {"a 4 KiB file beside the note of a 1 KiB file", 4096, "1024\n", kKey, 0, SQLITE_CANTOPEN,
     "Books.db.pagesize says 1024, but"},
    {"a 1 KiB file beside the note of a 4 KiB file", 1024, "4096\n", kKey, 0, SQLITE_CANTOPEN,
     "opens at a page size of 1024"},
    {"a 4 KiB file beside a note of 8 KiB", 4096, "8192\n", kKey, 0, SQLITE_CANTOPEN, "opens at a page size of 4096"},
    {"a 4 KiB file beside an empty note", 4096, "", kKey, 0, SQLITE_CANTOPEN,
     "Books.db.pagesize names no page size: remove it"},
    {"a 4 KiB file whose note's first write a kill cut short", 4096, nullptr, kKey, 4096, 0, nullptr, false, "40"},
    {"a 4 KiB file without its note, opened with another key", 4096, nullptr, kOtherKey, 0, SQLITE_NOTADB,
     "the key does not open"},
    {"a 4 KiB file beside a wrong note, opened with another key", 4096, "1024\n", kOtherKey, 0, SQLITE_NOTADB,
     "the key does not open"},
    {"a 4 KiB file beside its own note and a log a kill left", 4096, "4096\n", kKey, 4096, 0, nullptr, true},
    {"a 4 KiB file beside its own note and a log a kill left, opened with another key", 4096, "4096\n", kOtherKey, 0,
     SQLITE_NOTADB, "the key does not open", true},
    {"a 4 KiB file beside a log a kill left, without its note, opened with another key", 4096, nullptr, kOtherKey, 0,
     SQLITE_NOTADB, "the key does not open", true},
    {"no file yet", 0, nullptr, kKey, 4096, 0, nullptr},
};

// A database copied or restored without its note was refused as a file the key does not
// open, a note of another size the same, and the user was sent looking for a wrong key. A
// missing note is found by trying the owner's size, then SQLCipher's, reading only, and
// written once the file has opened; a wrong note is refused with the size that opens the
// file; a key that opens nothing leaves the folder as it was, with no note written. An empty
// note (a kill between its truncation and its write, when it was written in place) was
// refused as a "database disk image is malformed"; a refusal on a file a kill left with
// commits in its log copied the log into the file and removed it; the note was written
// with the umask's mode (0644), and a write of it cut short was left beside it.
TEST_F(PageSizeNoteTest, AMissingNoteIsFoundAndWrittenAndAWrongOneIsRefusedWithTheSizeThatOpensTheFile) {
  for (const NoteCase& c : kNoteCases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("Books.db", 0) == 0) std::filesystem::remove(entry.path());
    if (c.madeAt) MakeFile(c.madeAt, c.note, c.killed);
    if (c.noteBegun) std::ofstream(PageSizePath(Path()) + ".new") << c.noteBegun;
    const auto before = Files();

    Database db;
    try {
      db.Open(Path(), c.key, c.madeAt == 0, Database::Proof::kWholeFile, kOwnersPageSize);
    } catch (const DbError& e) {
      if (c.opensAt != 0) {
        ADD_FAILURE() << "refused: " << e.detail();
        continue;
      }
      EXPECT_EQ(e.code(), c.refusedWith) << e.detail();
      EXPECT_NE(e.detail().find(c.refusalNames), std::string::npos) << e.detail();
      // What a person is to mend: the note, or the key (or page 1, with no log to hold another).
      const auto* refused = dynamic_cast<const OpenRefused*>(&e);
      ASSERT_NE(refused, nullptr) << e.detail();
      const OpenRefused::Reason key = c.killed ? OpenRefused::Reason::kKey : OpenRefused::Reason::kKeyOrFirstPage;
      EXPECT_EQ(refused->reason(), c.refusedWith == SQLITE_CANTOPEN ? OpenRefused::Reason::kPageSizeNote : key);
      EXPECT_TRUE(Files() == before) << "a refused open changed the folder";
      continue;
    }
    ASSERT_NE(c.opensAt, 0) << "opened";
    Statement size = db.Prepare("PRAGMA page_size");
    ASSERT_TRUE(size.Step());
    EXPECT_EQ(size.Int(0), c.opensAt);
    if (c.madeAt) {
      Statement row = db.Prepare("select x from T");
      ASSERT_TRUE(row.Step());
      EXPECT_EQ(row.Text(0), "kept");
    }
    db.Close();
    const auto after = Files();
    EXPECT_EQ(after.at("Books.db.pagesize"), std::to_string(c.opensAt) + "\n");
    EXPECT_EQ(after.count("Books.db.pagesize.new"), 0u);
    if (!c.note) {  // written by the open
      const auto mode = std::filesystem::status(PageSizePath(Path())).permissions() & std::filesystem::perms::all;
      EXPECT_EQ(static_cast<int>(mode), 0600);
    }
    Database reader;  // reads the note: at any other size the file would not open
    reader.OpenForQueries(Path(), kKey);
  }
}

}  // namespace
}  // namespace velk::store::testing
