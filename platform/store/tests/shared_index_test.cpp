// Whether the shared index beside a file names the write-ahead log beside it, which tells the
// log a writer left (killed, crashed) from one put back beside the file, and whether the log
// yields every frame that index names, which a kill always leaves it doing.
#include "platform/store/shared_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/store/database.h"
#include "platform/store/tests/temp_store.h"

namespace velk::store::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kCommits = 40;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The frames of a log and of its index, to spoil as a disk spoils them.
struct KilledLog {
  std::string log, index;
  std::string file;            // the books the log was left beside
  std::uint32_t named = 0;     // the frames the index names
  std::size_t frameBytes = 0;  // a frame's header and page

  std::size_t FrameAt(std::uint32_t n) const { return 32 + (n - 1) * frameBytes; }
  void FlipTheChecksumOf(std::uint32_t n) { log[FrameAt(n) + 19] ^= 0x10; }
};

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
  // kCommits commits in the log of a writer, as a kill leaves the log and its index;
  // afterACheckpoint: the log begun again over the frames of those commits, copied into the
  // file, with a few more. The folder is left empty.
  KilledLog KillAWriterOfCommits(bool afterACheckpoint) {
    KilledLog killed;
    {
      Database writer;
      writer.Open(Path(), kKey, true);
      writer.ExecScript("create table T(x, z)");
      writer.SetJournalMode(Database::JournalMode::kWriteAheadLog);
      for (int i = 0; i < kCommits; ++i) writer.Exec("insert into T values(?, printf('%0900d', ?))", i, i);
      if (afterACheckpoint) {
        writer.ExecScript("PRAGMA wal_checkpoint(PASSIVE)");
        for (int i = 0; i < kCommits / 4; ++i) writer.Exec("update T set z=? where x=?", "again", i);
      }
      killed = {Bytes(Path() + "-wal"), Bytes(Path() + "-shm"), Bytes(Path())};
      killed.frameBytes = 24 + detail::LogHeadOf(Path() + "-wal")->pageSize;
    }
    std::memcpy(&killed.named, killed.index.data() + 16, sizeof killed.named);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Path() + suffix);
    return killed;
  }
  // The folder's Books.db as the writer left it, its log and index spoilt (no index: none).
  void PutBack(const KilledLog& killed) {
    Write(Path(), killed.file);
    Write(Path() + "-wal", killed.log);
    if (!killed.index.empty()) Write(Path() + "-shm", killed.index);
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

struct SpoiltLog {
  const char* what;
  bool afterACheckpoint;
  std::function<void(KilledLog&)> spoil;
  bool broken;  // the log yields fewer frames than its index names
  detail::LogEnd end = detail::LogEnd::kLooked;
};

const SpoiltLog kSpoiltLogs[] = {
    {"as the kill left it", false, [](KilledLog&) {}, false},
    {"one checksum flipped halfway through the frames the index names", false,
     [](KilledLog& k) { k.FlipTheChecksumOf(k.named / 2); }, true, detail::LogEnd::kChecksum},
    {"the salts of a frame the index names written over", false,
     [](KilledLog& k) { k.log[k.FrameAt(k.named / 2) + 8] ^= 0x01; }, true, detail::LogEnd::kSalts},
    {"cut short inside the frames the index names", false,
     [](KilledLog& k) { k.log.resize(k.FrameAt(k.named / 2) + k.frameBytes / 2); }, true, detail::LogEnd::kFileEnd},
    {"the log's header written over", false, [](KilledLog& k) { k.log[5] ^= 0x01; }, true, detail::LogEnd::kHeader},
    {"a frame being written past the named ones, cut off by the kill", false,
     [](KilledLog& k) { k.log += k.log.substr(k.FrameAt(k.named), k.frameBytes / 2); }, false},
    {"one checksum flipped, the index's two header copies unlike (a kill inside its write)", false,
     [](KilledLog& k) {
       k.FlipTheChecksumOf(k.named / 2);
       k.index[48 + 16] ^= 0x01;
     },
     false},
    {"one checksum flipped, the index's header not of its checksum", false,
     [](KilledLog& k) {
       k.FlipTheChecksumOf(k.named / 2);
       k.index[16] ^= 0x01;
       k.index[48 + 16] ^= 0x01;
     },
     false},
    {"one checksum flipped, no index", false,
     [](KilledLog& k) {
       k.FlipTheChecksumOf(k.named / 2);
       k.index.clear();
     },
     false},
    {"begun again after a checkpoint, the earlier frames left past the named ones", true, [](KilledLog&) {}, false},
    {"begun again after a checkpoint, a checksum flipped among the earlier frames left", true,
     [](KilledLog& k) { k.FlipTheChecksumOf(k.named + 2); }, false},
    {"begun again after a checkpoint, a checksum flipped among the named frames", true,
     [](KilledLog& k) { k.FlipTheChecksumOf(k.named); }, true, detail::LogEnd::kChecksum},
};

// A flipped checksum at frame 441 of a log whose index named 881 frames was merged as the
// first 440, the saves after them dropped without a word. A kill keeps every frame the index
// names: a log short of them is damaged, said with the frame where it breaks. What a kill
// leaves past them (a frame cut off, the frames of an earlier log begun again over), and a log
// no index can vouch for (none, or one torn), tell nothing of damage.
TEST_F(SharedIndexTest, ALogYieldingFewerFramesThanItsIndexNamesIsBroken) {
  const KilledLog killedLogs[] = {KillAWriterOfCommits(false), KillAWriterOfCommits(true)};
  ASSERT_GT(killedLogs[0].named, 4u);
  ASSERT_GT(killedLogs[1].log.size(), killedLogs[1].FrameAt(killedLogs[1].named + 3))
      << "no earlier frames left past the named ones";
  for (const SpoiltLog& c : kSpoiltLogs) {
    SCOPED_TRACE(c.what);
    KilledLog killed = killedLogs[c.afterACheckpoint ? 1 : 0];
    c.spoil(killed);
    PutBack(killed);

    const std::optional<detail::LogBreak> broken = detail::LogShortOfItsIndex(Path());
    ASSERT_EQ(broken.has_value(), c.broken);
    if (!broken) continue;
    EXPECT_EQ(broken->named, killed.named);
    EXPECT_EQ(broken->end, c.end);
    EXPECT_LT(broken->committed, broken->brokenAt);
    EXPECT_LE(broken->brokenAt, killed.named);
  }
}

// The open that proves the whole file refuses such a log before anything reads through it,
// which would rebuild the index (the only witness of how far the log reached) from what the
// log yields, and merge the frames before the break: the log, its index and the file stay
// as they were, byte for byte, for the next start to refuse as well.
TEST_F(SharedIndexTest, AWholeFilesProofRefusesALogShortOfItsIndexAndChangesNothing) {
  KilledLog killed = KillAWriterOfCommits(false);
  killed.FlipTheChecksumOf(killed.named / 2);
  PutBack(killed);
  const auto before = FilesOf("Books.db");

  for (int start = 0; start < 2; ++start) {
    Database db;
    try {
      db.Open(Path(), kKey, false, Database::Proof::kWholeFile);
      ADD_FAILURE() << "opened";
    } catch (const OpenRefused& refused) {
      EXPECT_EQ(refused.reason(), OpenRefused::Reason::kDamagedLog) << refused.what();
      EXPECT_NE(refused.detail().find(Path() + "-wal is damaged: frame " + std::to_string(killed.named / 2)),
                std::string::npos)
          << refused.detail();
    }
    EXPECT_TRUE(FilesOf("Books.db") == before) << "the proof changed a file";
  }
}

}  // namespace
}  // namespace velk::store::testing
