// The built kestrune started on the write-ahead log a kill left beside Current.db, then spoiled
// as a disk spoils a log, or left as a kill really leaves one. A kill keeps every frame the
// log's shared index (Current.db-shm) names, each synced before the index named it: a log
// that yields fewer is damaged, and the start refuses it, leaving every file as it lies; a
// log whose index names nothing beyond what it yields starts with what it holds.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/log_frames.h"
#include "server/core/open_refusal.h"
#include "server/core/settings.h"
#include "server/testing/child_process.h"
#include "server/testing/established_server.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/server_books.h"
#include "wire/requests.h"

namespace velk::testing {
namespace {

namespace fs = std::filesystem;

// Every file of the folder with its bytes, the log's index too.
std::map<std::string, std::string> FolderBytes(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadTextFile(entry.path().string());
  return files;
}

void CopyFolder(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

// A frame's header of 24 bytes and its page.
std::size_t FrameBytes(const std::string& logPath) { return 24 + store::detail::LogHeadOf(logPath)->pageSize; }

// The frames an index of the log names as committed (the first copy of its header, in the
// byte order of this machine, which wrote it).
std::uint32_t FramesNamed(const std::string& index) {
  std::uint32_t frames = 0;
  if (index.size() >= 20) std::memcpy(&frames, index.data() + 16, sizeof frames);
  return frames;
}

// Where frame n (from 1) of the log begins, after the log's header of 32 bytes.
std::size_t FrameAt(const std::string& logPath, std::uint32_t n) { return 32 + (n - 1) * FrameBytes(logPath); }

// One bit of frame n's checksum flipped, as a disk returns a sector read wrong.
void FlipTheChecksumOfFrame(const std::string& logPath, std::uint32_t n) {
  std::fstream log(logPath, std::ios::in | std::ios::out | std::ios::binary);
  const auto at = static_cast<std::streamoff>(FrameAt(logPath, n) + 19);
  char byte = 0;
  log.seekg(at);
  log.get(byte);
  log.seekp(at);
  log.put(static_cast<char>(byte ^ 0x10));
}

// The frame after the last, being written when the kill came: its header and half its page,
// a copy of the last frame's bytes, whose checksum does not follow on from it.
void AppendAFrameCutOff(const std::string& logPath) {
  const std::string log = ReadTextFile(logPath);
  const std::size_t frame = FrameBytes(logPath);
  std::ofstream(logPath, std::ios::app | std::ios::binary) << log.substr(log.size() - frame, frame / 2);
}

// The voucher saves of cash the file holds: one cash line each.
long long CashLines(const std::string& current, int cash) {
  store::Database db;
  db.Open(current, server::ServerSettings{}.dbPassword, false);
  store::Statement count = db.Prepare("select count(*) from Vouchers where LedgerId=? and SubId=?");
  count.BindAll(wire::LEDGER_CASH, cash);
  return count.Step() ? count.Int(0) : -1;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
std::string SecondLine(const std::string& text) {
  const std::size_t second = text.find('\n');
  return second == std::string::npos ? "" : FirstLine(text.substr(second + 1));
}

// Books saved into, with a copy of the log's index taken while the server ran (after the
// first saves), then more saves and a kill: the folder as the kill left it.
struct KilledBooks {
  static constexpr int kEarlySaves = 20;
  static constexpr int kSaves = 60;

  KilledBooks() {
    if (!books.ok()) return;
    const std::vector<char> voucher =
        wire::MakeVoucherBody(Voucher({WireLine(kDebit, wire::LEDGER_CASH, books.books().cash, 10.00),
                                       WireLine(kCredit, wire::LEDGER_PAID_IN_CAPITAL, 0, 10.00)}))
            .value();
    KestruneProcess& process = books.process();
    for (int i = 0; i < kSaves; ++i) {
      if (books.admin().Request(wire::REQ_VOUCHER_SAVE, voucher).status != 0) return;
      if (i + 1 == kEarlySaves) earlyIndex = ReadTextFile(process.dataDir() + "/Current.db-shm");
    }
    process.Kill(SIGKILL);
    killed = process.workDir() + "/killed";
    CopyFolder(process.dataDir(), killed);
    ok = !earlyIndex.empty();
  }

  EstablishedProcess books;
  std::string earlyIndex;  // the index as it stood after kEarlySaves
  std::string killed;      // the folder as the kill left it
  bool ok = false;
};

struct LogCase {
  const char* what;
  // Spoils the log (and its index) of the folder's Current.db; the early index is given.
  std::function<void(const std::string& current, const std::string& earlyIndex)> spoil;
  bool refused;
  bool everySave;  // started: every acknowledged save is there
};

// A frame halfway between the last the early index names and the last the kill's index names.
std::uint32_t FrameBetween(const std::string& current, const std::string& earlyIndex) {
  return (FramesNamed(earlyIndex) + FramesNamed(ReadTextFile(current + "-shm"))) / 2;
}

const LogCase kLogCases[] = {
    {"one frame's checksum flipped, the index beside the log as the kill left it",
     [](const std::string& current, const std::string& earlyIndex) {
       FlipTheChecksumOfFrame(current + "-wal", FrameBetween(current, earlyIndex));
     },
     true, false},
    {"a frame being written when the kill came, cut off",
     [](const std::string& current, const std::string&) { AppendAFrameCutOff(current + "-wal"); }, false, true},
    {"one frame's checksum flipped, no index beside the log",
     [](const std::string& current, const std::string& earlyIndex) {
       FlipTheChecksumOfFrame(current + "-wal", FrameBetween(current, earlyIndex));
       fs::remove(current + "-shm");
     },
     false, false},
    {"one frame's checksum flipped past what an older copy of the index names, put back beside the log",
     [](const std::string& current, const std::string& earlyIndex) {
       FlipTheChecksumOfFrame(current + "-wal", FrameBetween(current, earlyIndex));
       std::ofstream(current + "-shm", std::ios::binary | std::ios::trunc) << earlyIndex;
     },
     false, false},
};

// One flipped checksum at frame 441 of a log whose index named 881 frames: the start merged
// the 440 before it into Current.db and served, the 48 saves acknowledged after them gone
// and nothing said. A kill keeps every frame its index names, so such a log is damaged: the
// start and the administration command refuse it in words that name the log, and leave it,
// its index and every other file byte for byte. A log that a kill cut off past what its
// index names, or one that no index names beyond where it breaks (none beside it, an older
// one put back), tells nothing of damage, and starts.
TEST(DamagedLog, ALogShortOfTheFramesItsIndexNamesIsRefusedAndKeptAndAKilledOneStarts) {
  KilledBooks killed;
  ASSERT_TRUE(killed.ok) << killed.books.process().Output();
  const int cash = killed.books.books().cash;
  const std::string counted = killed.books.process().workDir() + "/counted";
  CopyFolder(killed.killed, counted);  // the count merges the log into the copy it reads
  const long long before = CashLines(counted + "/Current.db", cash);
  ASSERT_GE(before, KilledBooks::kSaves);
  for (const LogCase& c : kLogCases) {
    SCOPED_TRACE(c.what);
    KestruneProcess process;
    CopyFolder(killed.killed, process.dataDir());
    const std::string current = process.dataDir() + "/Current.db";
    c.spoil(current, killed.earlyIndex);
    const auto spoilt = FolderBytes(process.dataDir());

    if (c.refused) {
      EXPECT_FALSE(process.Start());
      EXPECT_EQ(process.Kill(SIGKILL), 1);
      const std::string err = ReadTextFile(process.workDir() + "/kestrune.err");
      EXPECT_EQ(FirstLine(err), server::MSG_LOG_DAMAGED) << err;
      EXPECT_NE(SecondLine(err).find("data/Current.db-wal is damaged"), std::string::npos) << err;
      EXPECT_TRUE(FolderBytes(process.dataDir()) == spoilt) << "the start changed a file";
      const ProgramRun admin = process.Admin({"list"});
      EXPECT_EQ(admin.exitStatus, 1);
      EXPECT_EQ(FirstLine(admin.err), server::MSG_LOG_DAMAGED) << admin.err;
      EXPECT_TRUE(FolderBytes(process.dataDir()) == spoilt) << "the administration command changed a file";
      continue;
    }
    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    ASSERT_EQ(process.Stop(), 0);
    const long long found = CashLines(current, cash);
    if (c.everySave)
      EXPECT_EQ(found, before);
    else
      EXPECT_LT(found, before) << "the flip did not break the log";
  }
}

}  // namespace
}  // namespace velk::testing
