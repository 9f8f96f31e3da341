// The built kestrune killed with SIGKILL (power lost, the service manager's kill) at a
// random moment and started again on its data folder: what it acknowledged is kept, the
// books still add up, and a commit that spans the current database and a closed year's
// archive is found whole in both files or in neither. Each test repeats its kill a few
// times at delays drawn from a seed that a failure names; every run is bounded by the
// harness's waits (seconds).
//
//   a stream of voucher saves (50501), killed while it runs
//   saves, killed, then page 1 of the log written over the file's, as a checkpoint begins,
//   whole or torn
//   a stream of voucher saves, killed inside checkpoints (and inside a start's recovery)
//   a year-end (99998 on December 31), killed while it runs; the next 99998 closes the year
//   a reversal of a closed year's voucher (50501 marking the archive), killed while it runs
//   a year-end and a reversal while the disk refuses every sync of a journal, then killed
//   a start after a kill whose temporary folder is full or read-only
//   a journal beside a closed year's file: the crash's own, another database's, an old one
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/database.h"
#include "server/core/settings.h"
#include "server/services/tests/sheet_invariants.h"
#include "server/testing/established_server.h"
#include "server/testing/journal_writer.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/server_books.h"
#include "server/testing/standard_books.h"
#include "wire/requests.h"
#include "wire/settlement_records.h"
#include "wire/status.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kKills = 3;

unsigned DrawSeed() { return std::random_device{}(); }

// Where the file's running balances do not add up (CheckClosingsSumToZero): empty when
// debits equal credits.
std::vector<std::string> UnbalancedClosings(const std::string& path) {
  store::Database db;
  db.Open(path, server::ServerSettings{}.dbPassword, false);
  return CheckClosingsSumToZero(db);
}

// A cash voucher of 10.00 against paid-in capital, as the finance client sends it.
std::vector<char> CashVoucher(int cash, const std::string& reverses = "", bool mirrored = false) {
  const int debit = mirrored ? kCredit : kDebit, credit = mirrored ? kDebit : kCredit;
  return wire::MakeVoucherBody(Voucher({WireLine(debit, wire::LEDGER_CASH, cash, 10.00),
                                        WireLine(credit, wire::LEDGER_PAID_IN_CAPITAL, 0, 10.00)},
                                       reverses))
      .value();
}

// The lines of a voucher (0 when it does not exist) and whether it is marked reversed.
struct VoucherState {
  int lines = -1;
  bool reversed = false;
};
RawAnswer AskForVoucher(const ServerSession& session, const std::string& id, const std::string& dataSet = "") {
  Body b(sizeof(wire::_VOUCHER_QUERY_BODY));
  b.Text(VELK_FIELD(wire::_VOUCHER_QUERY_BODY, VoucherId), id);
  return session.Request(wire::REQ_VOUCHER_QUERY, b, dataSet);
}
VoucherState QueryVoucher(const ServerSession& session, const std::string& id, const std::string& dataSet = "") {
  const RawAnswer a = AskForVoucher(session, id, dataSet);
  VoucherState state;
  if (!a.ok || a.status < 0) return state;
  state.lines = a.status;
  if (a.status > 0)
    state.reversed = text::FieldReader(a.body).Int(VELK_FIELD(wire::_VOUCHER_QUERY_ROW, IsReversed).offset,
                                                   sizeof(wire::_VOUCHER_QUERY_ROW::IsReversed)) == 1;
  return state;
}

// Sends the request on a thread of its own and kills the server `delay` after sending
// began; the answer, if one came before the kill.
RawAnswer KillDuring(KestruneProcess& process, const ServerSession& session, int requestNo,
                     const std::vector<char>& body, std::chrono::microseconds delay) {
  RawAnswer answer;
  std::thread sender([&] { answer = session.Request(requestNo, body); });
  std::this_thread::sleep_for(delay);
  process.Kill(SIGKILL);
  sender.join();
  return answer;
}

void CopyFolder(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

std::string VoucherId(const std::string& month, int n) {
  char id[16];
  std::snprintf(id, sizeof id, "%s%06d", month.c_str(), n);
  return id;
}

// Established books on a running kestrune for a stream of the cash voucher, numbered from 1
// in the month of the financial date ("YYYYMM").
struct VoucherStreamBooks : EstablishedProcess {
  std::string month = ok() ? admin().finDate().substr(0, 4) + admin().finDate().substr(5, 2) : "";
  std::vector<char> voucher = CashVoucher(books().cash);
};

// Every voucher from the first of the month to `acknowledged` is there whole; one more, whose
// answer a kill may have cut off after its commit, is there whole or not at all, and counted
// when there.
void FindAcknowledgedVouchers(const ServerSession& session, const std::string& month, int& acknowledged) {
  for (int n = 1; n <= acknowledged; ++n)
    ASSERT_EQ(QueryVoucher(session, VoucherId(month, n)).lines, 2) << VoucherId(month, n) << " of " << acknowledged;
  const int lines = QueryVoucher(session, VoucherId(month, acknowledged + 1)).lines;
  EXPECT_TRUE(lines == 0 || lines == 2) << VoucherId(month, acknowledged + 1);
  if (lines == 2) ++acknowledged;
}

// Saves the voucher until the server no longer answers, `most` at most; those acknowledged.
int SaveUntilTheServerEnds(const ServerSession& session, const std::vector<char>& voucher, int most) {
  int saved = 0;
  while (saved < most) {
    const RawAnswer a = session.Request(wire::REQ_VOUCHER_SAVE, voucher);
    if (!a.ok || a.status != 0) break;  // the server is gone
    ++saved;
  }
  return saved;
}

// ---- a stream of vouchers ----

// Every voucher the server acknowledged before the kill is there after the restart (the
// write-ahead log's commit is on disk when the answer goes out), numbered without a gap,
// and the running balances add up; a voucher cut off by the kill is there whole or not at
// all.
TEST(CrashRecovery, EveryAcknowledgedVoucherSurvivesAKillAndTheBooksAddUp) {
  const unsigned seed = DrawSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 draw(seed);
  VoucherStreamBooks books;
  ASSERT_TRUE(books.ok());
  KestruneProcess& process = books.process();
  ServerSession& admin = books.admin();

  int acknowledged = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int saved = 0;
    std::thread stream([&] { saved = SaveUntilTheServerEnds(admin, books.voucher, std::numeric_limits<int>::max()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 200)(draw)));
    process.Kill(SIGKILL);
    stream.join();
    acknowledged += saved;
    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
    ASSERT_NO_FATAL_FAILURE(FindAcknowledgedVouchers(admin, books.month, acknowledged));
  }
  EXPECT_GT(acknowledged, 0);
  ASSERT_EQ(process.Stop(), 0);
  EXPECT_EQ(UnbalancedClosings(process.dataDir() + "/Current.db"), std::vector<std::string>{});
}

// ---- a start after a kill, whatever room the temporary folder has ----

// Turns what a kill left beside Current.db into a commit cut off on the rollback journal (as
// one over Current.db and a closed year's file leaves it): the log merged, the file taken off
// it, and a journal beside it of a commit whose pages are on the disk and not yet in the file,
// which the start plays back.
void LeaveACommitCutOff(const std::string& dataDir) {
  const std::string current = dataDir + "/Current.db";
  {
    store::Database db;  // merges the log and takes the file off it, as the two-file commit does
    db.Open(current, server::ServerSettings{}.dbPassword, false, store::Database::Proof::kWholeFile, 4096);
  }
  WriteJournal(current, {.pagesFrom = current, .pageSize = 4096});
}

struct TemporaryFolderCase {
  const char* what;
  bool journal;  // false: the log a kill left; true: the journal of a commit cut off
  int error;     // what the temporary folder answers a write: ENOSPC, full; EROFS, read-only
};

const TemporaryFolderCase kTemporaryFolderCases[] = {
    {"the log a kill left, the temporary folder full", false, ENOSPC},
    {"the log a kill left, the temporary folder read-only", false, EROFS},
    {"the journal of a commit cut off, the temporary folder full", true, ENOSPC},
    {"the journal of a commit cut off, the temporary folder read-only", true, EROFS},
};

// Every kill, crash or power cut leaves Current.db's log beside it, and the start copied the
// file and its log into $TMPDIR to prove them: a temporary folder without room (the service's
// private one on a nearly full disk) or one that could not be written refused sound books
// ("database or disk is full ... cannot write the proof's copy", "Read-only file system") at
// every start the service manager made. A log is read on the file itself and merged only once
// proven; a journal, which must be played back to be proven, is played back on a copy where
// there is room for one, in the data folder when the temporary folder has none.
TEST(CrashRecovery, AStartAfterAKillOpensTheBooksWhateverRoomTheTemporaryFolderHas) {
  VoucherStreamBooks books;
  ASSERT_TRUE(books.ok());
  KestruneProcess& process = books.process();
  ServerSession& admin = books.admin();
  const std::string temporary = process.workDir() + "/tmp";
  fs::create_directory(temporary);
  process.SetTemporaryFolder(temporary);
  int acknowledged = 0;
  for (const TemporaryFolderCase& c : kTemporaryFolderCases) {
    SCOPED_TRACE(c.what);
    constexpr int kSaves = 20;
    ASSERT_EQ(SaveUntilTheServerEnds(admin, books.voucher, kSaves), kSaves);
    acknowledged += kSaves;
    process.Kill(SIGKILL);
    ASSERT_GT(fs::file_size(process.dataDir() + "/Current.db-wal"), 0u);
    if (c.journal) {
      ASSERT_NO_FATAL_FAILURE(LeaveACommitCutOff(process.dataDir()));
    }
    process.RefuseWritesIn(temporary, c.error);
    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    process.RefuseWritesIn(temporary, 0);
    ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
    ASSERT_NO_FATAL_FAILURE(FindAcknowledgedVouchers(admin, books.month, acknowledged));
    for (const auto& entry : fs::directory_iterator(process.dataDir()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("velk-proof-")) << "a copy left in the data folder";
  }
}

// ---- a kill inside a checkpoint ----

// A 32-bit number of the log as SQLite writes it there, big-endian.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[at + i])}; };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// SQLite's running checksum of the log over bytes [at, at + size): pairs of 32-bit words, in
// the byte order the log's magic number names.
void AddToLogChecksum(const std::string& bytes, std::size_t at, std::size_t size, bool bigEndian,
                      std::uint32_t sum[2]) {
  const auto word = [&](std::size_t i) {
    const std::uint32_t be = BigEndian32(bytes, i);
    return bigEndian ? be : __builtin_bswap32(be);
  };
  for (std::size_t i = at; i < at + size; i += 8) {
    sum[0] += word(i) + sum[1];
    sum[1] += word(i + 4) + sum[0];
  }
}

// What the log holds as the newest committed state of page 1, as a checkpoint would copy it
// into the file first, and the pages the books have in that commit; empty when no commit of
// the log holds page 1. Frames are read as SQLite's recovery reads them: while their salts
// are the log's and their checksums follow on.
struct CommittedPageOne {
  std::string page;
  std::uint32_t pagesOfTheBooks = 0;
};
CommittedPageOne NewestCommittedPageOne(const std::string& logPath) {
  constexpr std::size_t kLogHeader = 32, kFrameHeader = 24;
  const std::string log = ReadTextFile(logPath);
  CommittedPageOne committed;
  if (log.size() < kLogHeader) return committed;
  const bool bigEndian = (BigEndian32(log, 0) & 1) != 0;
  const std::size_t pageSize = BigEndian32(log, 8);
  std::uint32_t sum[2] = {0, 0};
  AddToLogChecksum(log, 0, 24, bigEndian, sum);
  if (sum[0] != BigEndian32(log, 24) || sum[1] != BigEndian32(log, 28)) return committed;
  std::string pageOne;
  for (std::size_t at = kLogHeader; at + kFrameHeader + pageSize <= log.size(); at += kFrameHeader + pageSize) {
    if (BigEndian32(log, at + 8) != BigEndian32(log, 16) || BigEndian32(log, at + 12) != BigEndian32(log, 20)) break;
    AddToLogChecksum(log, at, 8, bigEndian, sum);
    AddToLogChecksum(log, at + kFrameHeader, pageSize, bigEndian, sum);
    if (sum[0] != BigEndian32(log, at + 16) || sum[1] != BigEndian32(log, at + 20)) break;
    if (BigEndian32(log, at) == 1) pageOne = log.substr(at + kFrameHeader, pageSize);
    if (const std::uint32_t pages = BigEndian32(log, at + 4); pages != 0 && !pageOne.empty())
      committed = {pageOne, pages};
  }
  return committed;
}

void Overwrite(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// How much of the log's newest page 1 a checkpoint had written over the file's when it was cut
// off: a kill after the write, or a power cut in its midst, which leaves the page torn (the
// disk writes a page in sectors of 512 bytes, in any order).
struct PageOneWritten {
  const char* what;
  std::size_t from, to;  // the bytes written, of the page's
};

constexpr std::size_t kSectorBytes = 512;

// The cases, for a page of the size the books' pages have.
std::vector<PageOneWritten> PageOneWrittenCases(std::size_t pageSize) {
  return {
      {"whole", 0, pageSize},
      {"torn, its first half written", 0, pageSize / 2},
      {"torn, its last sector written", pageSize - kSectorBytes, pageSize},
  };
}

// A kill inside a checkpoint that had written page 1 (the log's newest, which names the pages
// the books have grown to) and not yet grown the file: every later start and every
// administration command refused the folder as one its key does not open, although SQLite's
// own recovery, reading the log, finds every save; so did they when a power cut had torn page 1
// (the file alone then opens with no key). An operator told so restores an older backup and
// loses every save since.
TEST(CrashRecovery, ACheckpointCutOffAfterWritingPageOneLeavesEverySaveToTheNextStartAndCommand) {
  VoucherStreamBooks books;
  ASSERT_TRUE(books.ok());
  KestruneProcess& process = books.process();
  ServerSession& admin = books.admin();
  constexpr int kSaved = 60;  // a log of a few hundred frames, short of a checkpoint
  for (int i = 0; i < kSaved; ++i) ASSERT_EQ(admin.Request(wire::REQ_VOUCHER_SAVE, books.voucher).status, 0);
  process.Kill(SIGKILL);
  const std::string killed = process.workDir() + "/killed";
  CopyFolder(process.dataDir(), killed);

  const std::string current = process.dataDir() + "/Current.db";
  const CommittedPageOne pageOne = NewestCommittedPageOne(current + "-wal");
  ASSERT_FALSE(pageOne.page.empty()) << "no commit of the log holds page 1";
  ASSERT_GT(pageOne.pagesOfTheBooks, fs::file_size(current) / pageOne.page.size())
      << "the books have not grown beyond the file since its last checkpoint";
  for (const PageOneWritten& written : PageOneWrittenCases(pageOne.page.size())) {
    SCOPED_TRACE(std::string("page 1 ") + written.what);
    CopyFolder(killed, process.dataDir());
    Overwrite(current, written.from, pageOne.page.substr(written.from, written.to - written.from));

    KestruneProcess commanded;
    CopyFolder(process.dataDir(), commanded.dataDir());
    const ProgramRun list = commanded.Admin({"list"});
    EXPECT_EQ(list.exitStatus, 0) << list.err;
    EXPECT_NE(list.out.find(kAdministrator), std::string::npos) << list.out;

    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
    int found = kSaved;
    ASSERT_NO_FATAL_FAILURE(FindAcknowledgedVouchers(admin, books.month, found));
    EXPECT_EQ(found, kSaved);
    ASSERT_EQ(process.Stop(), 0);
    EXPECT_EQ(UnbalancedClosings(current), std::vector<std::string>{});
  }
}

// Where a kill lands inside the checkpoints: after the running server's checkpoint has written
// so many pages into Current.db, then (recoveryWrite) after the next start's own recovery of the
// log that kill left has written so many.
struct CheckpointKill {
  const char* where;
  int write;
  int recoveryWrite;  // 0: the start recovers in peace
};

const CheckpointKill kCheckpointKills[] = {
    {"after a checkpoint wrote page 1, before the file grew", 1, 0},
    {"in the midst of a checkpoint's pages", 17, 0},
    {"after a checkpoint wrote page 1, then after the start's recovery wrote it again", 1, 1},
    {"after a checkpoint wrote its first pages", 3, 0},
};

// The server killed again and again while a checkpoint copies the log into Current.db (the
// checkpointer's thread, or a start's recovery): each start must open the books with every save
// acknowledged before the kill. A kill after the checkpoint's first page left a folder that
// every later start refused as opened by a wrong key.
TEST(CrashRecovery, EveryAcknowledgedVoucherSurvivesKillsInsideCheckpoints) {
  constexpr int kMostSaves = 5000;  // far beyond the log's length at which a checkpoint runs
  VoucherStreamBooks books;
  ASSERT_TRUE(books.ok());
  KestruneProcess& process = books.process();
  ServerSession& admin = books.admin();
  ASSERT_EQ(process.Stop(), 0);

  int acknowledged = 0;
  for (const CheckpointKill& kill : kCheckpointKills) {
    SCOPED_TRACE(kill.where);
    process.KillInsideACheckpoint(kill.write);
    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
    acknowledged += SaveUntilTheServerEnds(admin, books.voucher, kMostSaves);
    process.Kill(SIGKILL);
    ASSERT_TRUE(process.KilledInsideACheckpoint()) << "no checkpoint met its kill";
    if (kill.recoveryWrite != 0) {
      process.KillInsideACheckpoint(kill.recoveryWrite, true);
      EXPECT_FALSE(process.Start()) << "the start had no log to recover";
      ASSERT_TRUE(process.KilledInsideACheckpoint()) << process.Output();
    }
    process.KillInsideACheckpoint(0);
    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
    ASSERT_NO_FATAL_FAILURE(FindAcknowledgedVouchers(admin, books.month, acknowledged));
    ASSERT_EQ(process.Stop(), 0);
  }
  EXPECT_EQ(UnbalancedClosings(process.dataDir() + "/Current.db"), std::vector<std::string>{});
}

// ---- the two-file commits ----

// Books on December 31 of last year, so that the server's clock lets the next financial
// day close that year; the folder as it stood (server stopped) kept beside it.
class ClosingYearCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    year_ = std::stoi(SystemToday().substr(0, 4)) - 1;
    ASSERT_TRUE(process_.AddAdministrator(kAdministrator, kAdministratorPassword));
    ASSERT_TRUE(process_.Start()) << process_.lastError();
    admin_.SetPort(process_.requestPort());
    ASSERT_EQ(admin_.Login(), 1) << admin_.lastMessage();
    books_ = MakeStandardBooks(admin_, std::to_string(year_) + "-12-31");
    ASSERT_FALSE(books_.startDate.empty());
    // A year with some vouchers in it, for the year-end to copy.
    const std::vector<char> voucher = CashVoucher(books_.cash);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(admin_.Request(wire::REQ_VOUCHER_SAVE, voucher).status, 0);
  }

  std::string Year() const { return std::to_string(year_); }
  std::string ArchivePath() const { return process_.dataDir() + "/" + Year() + ".db"; }
  std::string Snapshot() const { return process_.workDir() + "/kept"; }

  // Stops the server and keeps its folder as it stands.
  void Keep() {
    ASSERT_EQ(process_.Stop(), 0);
    CopyFolder(process_.dataDir(), Snapshot());
  }
  // The kept folder back in place, the server started on it and signed in.
  void RestartOnKeptFolder() {
    if (process_.Running()) {
      ASSERT_EQ(process_.Stop(), 0);
    }
    CopyFolder(Snapshot(), process_.dataDir());
    ASSERT_TRUE(process_.Start()) << process_.lastError();
    ASSERT_EQ(admin_.Login(), 1) << admin_.lastMessage();
  }
  // After a kill: started again, signed in.
  void Restart() {
    ASSERT_TRUE(process_.Start()) << process_.lastError() << process_.Output();
    ASSERT_EQ(admin_.Login(), 1) << admin_.lastMessage();
  }

  std::vector<char> NextDayBody() const {
    Body b(sizeof(wire::_NEXT_FIN_DAY_BODY));
    b.Int(VELK_FIELD(wire::_NEXT_FIN_DAY_BODY, MemberId), admin_.memberId());
    return b;
  }
  // The year-end, timed.
  std::chrono::microseconds CloseTheYear() {
    const auto start = std::chrono::steady_clock::now();
    const RawAnswer a = admin_.Request(wire::REQ_NEXT_FIN_DAY, NextDayBody());
    EXPECT_EQ(a.status, 1) << a.Message();
    EXPECT_EQ(admin_.Login(), 1);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  }
  bool YearClosed() { return admin_.finDate() == std::to_string(year_ + 1) + "-01-01"; }

  int year_ = 0;
  KestruneProcess process_;
  ServerSession admin_{0, kAdministrator, kAdministratorPassword, '4'};
  StandardBooks books_;
};

// Killed while the year-end runs, the server comes back with the year closed in both files
// (the archive holds the year, the current database the new one) or open in both, the
// archive file a leftover at most; then the next financial day closes the year. The books
// add up in every file.
TEST_F(ClosingYearCrash, AYearEndKilledLeavesBothFilesAsBeforeOrBothAsAfter) {
  ASSERT_NO_FATAL_FAILURE(Keep());
  ASSERT_NO_FATAL_FAILURE(RestartOnKeptFolder());
  const auto took = CloseTheYear();  // how long a whole year-end runs here
  const unsigned seed = DrawSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + ", a year-end takes " + std::to_string(took.count()) + " us");
  std::mt19937 draw(seed);
  const std::string december = Year() + "12000001";
  for (int kill = 0; kill < kKills; ++kill) {
    ASSERT_NO_FATAL_FAILURE(RestartOnKeptFolder());
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, took.count())(draw));
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    KillDuring(process_, admin_, wire::REQ_NEXT_FIN_DAY, NextDayBody(), delay);
    ASSERT_NO_FATAL_FAILURE(Restart());
    if (YearClosed()) {
      EXPECT_EQ(QueryVoucher(admin_, december, Year()).lines, 2);  // in the archive
      EXPECT_EQ(QueryVoucher(admin_, december).lines, 0);          // not in the new year
    } else {
      EXPECT_EQ(admin_.finDate(), Year() + "-12-31");
      EXPECT_EQ(QueryVoucher(admin_, december).lines, 2);
      CloseTheYear();
      ASSERT_TRUE(YearClosed()) << admin_.finDate();
      EXPECT_EQ(QueryVoucher(admin_, december, Year()).lines, 2);
    }
    ASSERT_EQ(process_.Stop(), 0);
    EXPECT_EQ(UnbalancedClosings(process_.dataDir() + "/Current.db"), std::vector<std::string>{});
    EXPECT_EQ(UnbalancedClosings(ArchivePath()), std::vector<std::string>{});
  }
}

// Killed while a voucher of the closed year is reversed: the archive's voucher is marked
// and the reversing voucher posted in the current year, or neither; a reversal left undone
// can be made again.
TEST_F(ClosingYearCrash, AClosedYearReversalKilledLeavesBothFilesAsBeforeOrBothAsAfter) {
  CloseTheYear();
  ASSERT_TRUE(YearClosed());
  ASSERT_NO_FATAL_FAILURE(Keep());
  const std::string december = Year() + "12000001";
  const std::string reversing = std::to_string(year_ + 1) + "01000001";
  const std::vector<char> reversal = CashVoucher(books_.cash, december, true);
  ASSERT_NO_FATAL_FAILURE(RestartOnKeptFolder());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(admin_.Request(wire::REQ_VOUCHER_SAVE, reversal).status, 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                          start);  // how long a reversal runs here
  const unsigned seed = DrawSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + ", a reversal takes " + std::to_string(took.count()) + " us");
  std::mt19937 draw(seed);
  for (int kill = 0; kill < kKills; ++kill) {
    ASSERT_NO_FATAL_FAILURE(RestartOnKeptFolder());
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, took.count())(draw));
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    KillDuring(process_, admin_, wire::REQ_VOUCHER_SAVE, reversal, delay);
    ASSERT_NO_FATAL_FAILURE(Restart());
    const bool marked = QueryVoucher(admin_, december, Year()).reversed;
    const int posted = QueryVoucher(admin_, reversing).lines;
    EXPECT_EQ(posted, marked ? 2 : 0) << "archive marked: " << marked;
    if (!marked) {
      EXPECT_EQ(admin_.Request(wire::REQ_VOUCHER_SAVE, reversal).status, 0);
      EXPECT_TRUE(QueryVoucher(admin_, december, Year()).reversed);
      EXPECT_EQ(QueryVoucher(admin_, reversing).lines, 2);
    }
    ASSERT_EQ(process_.Stop(), 0);
    EXPECT_EQ(UnbalancedClosings(process_.dataDir() + "/Current.db"), std::vector<std::string>{});
  }
}

// ---- a journal beside a closed year's file ----

// An archive is made by the year-end's ATTACH, at SQLCipher's default page size.
constexpr int kArchivePageSize = 1024;

// What a case leaves beside the files of the folder (the voucher of December reversed): the
// folder as the year-end left it, before the reversal (`before`), another database of the
// same key (`other`), and the name a master journal of a commit over both files has.
struct JournalsLeft {
  std::string current, archive, before, other, master;
};

struct ArchiveJournalCase {
  const char* what;
  void (*leave)(const JournalsLeft&);
  bool playedBack;  // else the year is refused, the journal named and left where it lies
  bool undone;      // the reversal undone in both files by what was played back
};

const ArchiveJournalCase kArchiveJournalCases[] = {
    {"another database's journal, of the same key",
     [](const JournalsLeft& f) {
       WriteJournal(f.archive, {.pagesFrom = f.other, .pageSize = kArchivePageSize, .pages = {2, 3, 4, 5, 6}});
     },
     false, false},
    {"an old journal of its own, from before the reversal",
     [](const JournalsLeft& f) {
       WriteJournal(f.archive, {.pagesFrom = f.before + "/" + fs::path(f.archive).filename().string(),
                                .pageSize = kArchivePageSize});
     },
     false, false},
    {"an old journal of its own, naming a master journal put back beside it",
     [](const JournalsLeft& f) {
       WriteJournal(f.archive, {.pagesFrom = f.before + "/" + fs::path(f.archive).filename().string(),
                                .pageSize = kArchivePageSize,
                                .master = f.master});
       WriteMasterJournal(f.master, {f.current, f.archive});
     },
     false, false},
    {"the journals a kill inside the reversal's commit left, beside both files",
     [](const JournalsLeft& f) {
       WriteJournal(f.archive, {.pagesFrom = f.before + "/" + fs::path(f.archive).filename().string(),
                                .pageSize = kArchivePageSize,
                                .master = f.master});
       WriteJournal(f.current, {.pagesFrom = f.before + "/Current.db", .pageSize = 4096, .master = f.master});
       WriteMasterJournal(f.master, {f.current, f.archive});
     },
     true, true},
    {"a journal of a commit that never wrote the file",
     [](const JournalsLeft& f) { WriteJournal(f.archive, {.pagesFrom = f.archive, .pageSize = kArchivePageSize}); },
     true, false},
};

// Another database's journal beside a whole closed year's file was played back at the first
// request for the year, which was answered "database disk image is malformed", and the year
// was gone from its only file; an old journal of the file's own (put back by a restore into a
// folder that kept it) undid the reversal's mark in the archive while the reversing voucher
// stayed in Current.db, and the reversal was taken again: two reversals of one voucher. A start
// plays a closed year's journal back only where the crash of a commit left it (it completes the
// file, changes nothing of it, or is of the commit that Current.db's own journal comes back
// from); any other is named to the year's requests and left where it lies, the file as it was,
// until it is moved aside.
TEST_F(ClosingYearCrash, AClosedYearsJournalIsPlayedBackOnlyWhereTheCrashOfItsCommitLeftIt) {
  CloseTheYear();
  ASSERT_TRUE(YearClosed());
  ASSERT_NO_FATAL_FAILURE(Keep());
  const std::string december = Year() + "12000001";
  const std::string reversing = std::to_string(year_ + 1) + "01000001";
  const std::vector<char> reversal = CashVoucher(books_.cash, december, true);
  ASSERT_NO_FATAL_FAILURE(RestartOnKeptFolder());
  ASSERT_EQ(admin_.Request(wire::REQ_VOUCHER_SAVE, reversal).status, 0);
  ASSERT_EQ(process_.Stop(), 0);
  const std::string reversed = process_.workDir() + "/reversed";
  CopyFolder(process_.dataDir(), reversed);
  JournalsLeft left{process_.dataDir() + "/Current.db", ArchivePath(), Snapshot(), process_.workDir() + "/other.db",
                    fs::weakly_canonical(process_.dataDir()).string() + "/Current.db-mj5eed1e55"};
  {
    store::Database other;
    other.Open(left.other, server::ServerSettings{}.dbPassword, true);
    other.ExecScript("create table T(x)");
    for (int i = 0; i < 40; ++i) other.Exec("insert into T values(?)", std::string(200, 'x'));
  }
  for (const ArchiveJournalCase& c : kArchiveJournalCases) {
    SCOPED_TRACE(c.what);
    CopyFolder(reversed, process_.dataDir());
    c.leave(left);
    const std::string journal = ArchivePath() + "-journal";
    const std::string archiveAsLeft = ReadTextFile(ArchivePath()), journalAsLeft = ReadTextFile(journal);
    ASSERT_NO_FATAL_FAILURE(Restart());
    if (c.playedBack) {
      EXPECT_FALSE(fs::exists(journal));
    } else {
      for (const RawAnswer& a :
           {AskForVoucher(admin_, december, Year()), admin_.Request(wire::REQ_VOUCHER_SAVE, reversal)}) {
        EXPECT_EQ(a.status, wire::RESULT_DATA_ACCESS_ERROR) << a.Message();
        EXPECT_NE(a.Message().find(Year() + ".db-journal不属于它"), std::string::npos) << a.Message();
      }
      EXPECT_EQ(ReadTextFile(ArchivePath()), archiveAsLeft) << "the refused journal's file changed";
      EXPECT_EQ(ReadTextFile(journal), journalAsLeft) << "the refused journal changed";
      std::error_code ec;
      fs::rename(journal, journal + ".kept", ec);  // moved aside, as the refusal says
      EXPECT_TRUE(QueryVoucher(admin_, december, Year()).reversed);
    }
    // The reversal is made once, in both files: taken again only where it is undone in both.
    const bool marked = QueryVoucher(admin_, december, Year()).reversed;
    EXPECT_EQ(marked, !c.undone);
    EXPECT_EQ(QueryVoucher(admin_, reversing).lines, marked ? 2 : 0) << "archive marked: " << marked;
    const RawAnswer again = admin_.Request(wire::REQ_VOUCHER_SAVE, reversal);
    EXPECT_EQ(again.status, marked ? wire::HandlerFailure(wire::REQ_VOUCHER_SAVE, 1) : 0) << again.Message();
    EXPECT_TRUE(QueryVoucher(admin_, december, Year()).reversed);
    EXPECT_EQ(QueryVoucher(admin_, reversing).lines, 2);
    EXPECT_EQ(QueryVoucher(admin_, std::to_string(year_ + 1) + "01000002").lines, 0) << "reversed twice";
    ASSERT_EQ(process_.Stop(), 0);
  }
}

// ---- a disk that refuses every sync of the rollback journals ----

// Every sync of a "-journal" file refused (EIO) from the year-end on: the year-end was answered
// done while Current.db held none of the year's vouchers and the archive was empty, and so it
// stayed after a kill and a start. It is answered failed, the running server still stands on
// December 31 with its vouchers, as does a start after a kill; once the disk takes syncs the
// year-end closes the year.
TEST_F(ClosingYearCrash, AYearEndWhoseJournalsCannotBeSyncedIsAnsweredFailedAndLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(Keep());
  const std::string refuse = process_.workDir() + "/refuse-syncs";
  process_.FailSyncs("-journal", refuse);
  ASSERT_NO_FATAL_FAILURE(RestartOnKeptFolder());
  const std::string first = Year() + "12000001", last = Year() + "12000200";
  std::ofstream(refuse).close();
  const RawAnswer a = admin_.Request(wire::REQ_NEXT_FIN_DAY, NextDayBody());
  ASSERT_TRUE(a.ok) << "no answer";
  EXPECT_EQ(a.status, wire::RESULT_DATA_ACCESS_ERROR) << a.Message();
  ASSERT_EQ(admin_.Login(), 1) << admin_.lastMessage();
  EXPECT_EQ(admin_.finDate(), Year() + "-12-31");
  EXPECT_EQ(QueryVoucher(admin_, last).lines, 2) << "on the running server";
  process_.Kill(SIGKILL);
  fs::remove(refuse);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(admin_.finDate(), Year() + "-12-31");
  EXPECT_EQ(QueryVoucher(admin_, first).lines, 2);
  EXPECT_EQ(QueryVoucher(admin_, last).lines, 2);
  CloseTheYear();
  ASSERT_TRUE(YearClosed()) << admin_.finDate();
  EXPECT_EQ(QueryVoucher(admin_, last, Year()).lines, 2);
  ASSERT_EQ(process_.Stop(), 0);
  EXPECT_EQ(UnbalancedClosings(ArchivePath()), std::vector<std::string>{});
}

// The same disk under a reversal of a closed year's voucher: the reversing voucher went into
// Current.db while the archive's voucher stayed unmarked, the running server took the
// reversal again, and after a start the voucher was reversed twice. Whatever the first press
// was told, the voucher is reversed once, on the running server and after a kill.
TEST_F(ClosingYearCrash, AClosedYearReversalWhoseJournalsCannotBeSyncedIsStoredOnce) {
  CloseTheYear();
  ASSERT_TRUE(YearClosed());
  ASSERT_NO_FATAL_FAILURE(Keep());
  const std::string refuse = process_.workDir() + "/refuse-syncs";
  process_.FailSyncs("-journal", refuse);
  ASSERT_NO_FATAL_FAILURE(RestartOnKeptFolder());
  const std::string december = Year() + "12000001";
  const std::string reversing = std::to_string(year_ + 1) + "01000001";
  const std::string twice = std::to_string(year_ + 1) + "01000002";
  const std::vector<char> reversal = CashVoucher(books_.cash, december, true);
  std::ofstream(refuse).close();
  const RawAnswer a = admin_.Request(wire::REQ_VOUCHER_SAVE, reversal);
  EXPECT_TRUE(!a.ok || a.status < 0) << "answered stored";
  const bool marked = QueryVoucher(admin_, december, Year()).reversed;
  EXPECT_EQ(QueryVoucher(admin_, reversing).lines, marked ? 2 : 0) << "archive marked: " << marked;
  fs::remove(refuse);
  const RawAnswer again = admin_.Request(wire::REQ_VOUCHER_SAVE, reversal);
  EXPECT_EQ(again.status, marked ? wire::HandlerFailure(wire::REQ_VOUCHER_SAVE, 1) : 0) << again.Message();
  process_.Kill(SIGKILL);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_TRUE(QueryVoucher(admin_, december, Year()).reversed);
  EXPECT_EQ(QueryVoucher(admin_, reversing).lines, 2);
  EXPECT_EQ(QueryVoucher(admin_, twice).lines, 0) << "reversed twice";
}

}  // namespace
}  // namespace velk::testing
