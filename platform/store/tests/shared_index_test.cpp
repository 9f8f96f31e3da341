// Whether the shared index beside a file names the write-ahead log beside it, which tells the
// log a writer left (killed, crashed) from one put back beside the file.
#include "platform/store/shared_index.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/database.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

namespace fs = std::filesystem;

class SharedIndexTest : public TempStore {
 protected:
  std::string Path() const { return PathOf("Books.db"); }
  std::string Kept(const char* suffix) const { return PathOf(std::string("kept") + suffix); }

  // A commit in the log of an open writer, its log and index kept as a kill leaves them.
  void KeepAKilledWriter(Database& writer) {
    writer.Open(Path(), kKey, true);
    writer.ExecScript("create table T(x)");
    writer.SetJournalMode(Database::JournalMode::kWriteAheadLog);
    writer.ExecScript("insert into T values(1)");
    for (const char* suffix : {"-wal", "-shm"}) fs::copy_file(Path() + suffix, Kept(suffix));
  }
  void PutBack(const char* suffix) {
    fs::remove(Path() + suffix);
    fs::copy_file(Kept(suffix), Path() + suffix);
  }
};

// A log put back beside the file was read with a quick check of its pages only, as the log a
// kill left is: an old log of the file's own leaves every page sound. Only the index its
// writer kept names a log; a log alone, or beside the index of another log, is named by none.
TEST_F(SharedIndexTest, OnlyTheIndexItsWriterKeptNamesALog) {
  Database writer;
  ASSERT_NO_FATAL_FAILURE(KeepAKilledWriter(writer));
  writer.Close();  // the log merged and removed, with its index
  ASSERT_FALSE(fs::exists(Path() + "-wal"));
  EXPECT_FALSE(detail::LogNamedByItsIndex(Path())) << "nothing beside the file";

  PutBack("-wal");
  PutBack("-shm");
  EXPECT_TRUE(detail::LogNamedByItsIndex(Path())) << "as a kill left them";

  fs::remove(Path() + "-shm");
  EXPECT_FALSE(detail::LogNamedByItsIndex(Path())) << "the log alone";

  // The index of a log begun again after a checkpoint: salts drawn afresh.
  Database next;
  next.Open(Path(), kKey, false);  // merges the kept log
  next.SetJournalMode(Database::JournalMode::kWriteAheadLog);
  next.ExecScript("insert into T values(2)");
  PutBack("-wal");
  EXPECT_FALSE(detail::LogNamedByItsIndex(Path())) << "beside the index of another log";
}

}  // namespace
}  // namespace velk::store::testing
