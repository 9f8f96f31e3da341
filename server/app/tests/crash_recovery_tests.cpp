// The built kestrune killed with SIGKILL (power lost, the service manager's kill) at a
// random moment and started again on its data folder: what it acknowledged is kept, the
// books still add up, and a commit that spans the current database and a closed year's
// archive is found whole in both files or in neither. Each test repeats its kill a few
// times at delays drawn from a seed that a failure names; every run is bounded by the
// harness's waits (seconds).
//
//   a stream of voucher saves (50501), killed while it runs
//   a year-end (99998 on December 31), killed while it runs; the next 99998 closes the year
//   a reversal of a closed year's voucher (50501 marking the archive), killed while it runs
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/database.h"
#include "server/core/settings.h"
#include "server/services/tests/sheet_invariants.h"
#include "server/testing/established_server.h"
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
VoucherState QueryVoucher(const ServerSession& session, const std::string& id, const std::string& dataSet = "") {
  Body b(sizeof(wire::_VOUCHER_QUERY_BODY));
  b.Text(VELK_FIELD(wire::_VOUCHER_QUERY_BODY, VoucherId), id);
  const RawAnswer a = session.Request(wire::REQ_VOUCHER_QUERY, b, dataSet);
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

// ---- a stream of vouchers ----

// Every voucher the server acknowledged before the kill is there after the restart (the
// write-ahead log's commit is on disk when the answer goes out), numbered without a gap,
// and the running balances add up; a voucher cut off by the kill is there whole or not at
// all.
TEST(CrashRecovery, EveryAcknowledgedVoucherSurvivesAKillAndTheBooksAddUp) {
  const unsigned seed = DrawSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 draw(seed);
  EstablishedProcess books;
  ASSERT_TRUE(books.ok());
  KestruneProcess& process = books.process();
  ServerSession& admin = books.admin();
  const std::string month = admin.finDate().substr(0, 4) + admin.finDate().substr(5, 2);
  const std::vector<char> voucher = CashVoucher(books.books().cash);

  int acknowledged = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    std::atomic<int> saved{0};
    std::thread stream([&] {
      for (;;) {
        const RawAnswer a = admin.Request(wire::REQ_VOUCHER_SAVE, voucher);
        if (!a.ok || a.status != 0) return;  // the server is gone
        ++saved;
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 200)(draw)));
    process.Kill(SIGKILL);
    stream.join();
    acknowledged += saved;
    ASSERT_TRUE(process.Start()) << process.lastError() << process.Output();
    ASSERT_EQ(admin.Login(), 1) << admin.lastMessage();
    for (int n = 1; n <= acknowledged; ++n) {
      char id[16];
      std::snprintf(id, sizeof id, "%s%06d", month.c_str(), n);
      ASSERT_EQ(QueryVoucher(admin, id).lines, 2) << id << " of " << acknowledged;
    }
    // One more may have committed as the kill cut its answer off: whole, then.
    char next[16];
    std::snprintf(next, sizeof next, "%s%06d", month.c_str(), acknowledged + 1);
    const int lines = QueryVoucher(admin, next).lines;
    EXPECT_TRUE(lines == 0 || lines == 2) << next;
    if (lines == 2) ++acknowledged;
  }
  EXPECT_GT(acknowledged, 0);
  ASSERT_EQ(process.Stop(), 0);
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

}  // namespace
}  // namespace velk::testing
