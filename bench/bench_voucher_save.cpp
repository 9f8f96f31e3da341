// Saving a four-line voucher (request 50501) over loopback against the real core: the
// whole road of one voucher, with its number, the posting of every line into the running
// balances, a receivable memo item and the moving-average cost, and the durable commit
// (write-ahead log, synchronous=FULL: one sync of the log) of the test server's database on
// disk.
//
// The voucher is a sale on account with its cost: debit receivables (a new memo item),
// credit sales revenue, debit the cost of sales, credit the goods in stock. Customers and
// goods vary from voucher to voucher.
//
// Run on an empty year and on a year that already holds 10,000 vouchers spread over eleven
// months: the cost of a voucher must not grow with the vouchers already posted. Beside each
// save the floors of bench_floors.h are measured on the same disk, interleaved with the
// saves: a durable one-row commit made by a separate process (separate_commit_floor_ms),
// the same commit made in the bench's own process (commit_floor_ms) and a 4 KiB synced
// write (write_floor_ms). Goal: the median save (median_ms) at most 4 times the median
// one-row commit of the separate process in the same run (ratio); ratio_in_process is the
// save over the commit made in the bench's process. frames_per_save is the median number of
// pages (encrypted, of the database's page size: 4 KiB on a new one) a save adds to the write-ahead log: what its sync
// costs grows with them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "bench/bench_books.h"
#include "bench/bench_floors.h"
#include "server/services/posting_engine.h"
#include "server/testing/test_server.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/voucher_line.h"

namespace {

using velk::testing::TestServer;
using velk::wire::VoucherLineFields;

constexpr int kCustomers = 50, kGoodsCount = 200, kAreas = 3;
constexpr const char* kBenchDate = "2024-12-01";

// The n-th sale: its customer, goods and storage area follow n.
template <class Line>
std::vector<Line> Sale(int n) {
  return velk::bench::SaleOnAccount<Line>(20000001 + n % kCustomers, 30000001 + (n * 7) % kGoodsCount, 11 + n % kAreas,
                                          velk::wire::VFLAG_RECV);
}

// The n-th sale as the client sends it.
std::vector<VoucherLineFields> SaleToSave(int n) {
  std::vector<VoucherLineFields> lines = Sale<VoucherLineFields>(n);
  for (VoucherLineFields& l : lines) {
    l.TabId = 1;
    l.ServiceDate = kBenchDate;
  }
  return lines;
}

// The frames the write-ahead log of Current.db holds, as its index (the -shm file) counts
// them: the header's mxFrame, 16 bytes in, in the machine's own order.
class WalFrames {
 public:
  explicit WalFrames(const std::string& dataDir)
      : fd_(::open((dataDir + "/Current.db-shm").c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~WalFrames() {
    if (fd_ >= 0) ::close(fd_);
  }
  WalFrames(const WalFrames&) = delete;
  WalFrames& operator=(const WalFrames&) = delete;
  std::uint32_t Now() const {
    std::uint32_t frames = 0;
    if (fd_ < 0 || ::pread(fd_, &frames, sizeof frames, 16) != static_cast<ssize_t>(sizeof frames)) return 0;
    return frames;
  }
  // The frames one commit made between the two readings: a log started again from its
  // beginning holds that commit's frames only.
  static std::uint32_t Added(std::uint32_t before, std::uint32_t after) {
    return after >= before ? after - before : after;
  }

 private:
  int fd_;
};

// A test server whose year already holds `vouchers` sales, posted through the engine in
// one transaction (as many requests would have), spread over January to November, with
// goods in stock to sell; the financial date is December 1.
class Books {
 public:
  explicit Books(int vouchers) {
    const auto lock = server.dba().LockDatabase();
    velk::store::Database& db = server.dba().current();
    db.Begin();
    db.Exec("update SystemPara set CurrentAccDate=?", kBenchDate);
    db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
    for (int a = 0; a < kAreas; ++a)  // a voucher books only on sub-accounts that exist
      db.Exec(
          "insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
          "values(1405,?,'库区','',1)",
          11 + a);
    for (int g = 0; g < kGoodsCount; ++g) {
      db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,40)", 30000001 + g);
      for (int a = 0; a < kAreas; ++a) {
        db.Exec(
            "insert into FinancialSheet(CountDate,LedgerId,SubId,InventoryId,OpenAmount,"
            "OpenSum,CloseAmount,CloseSum,IdString) values('2024-01-01',1405,?,?,100000,"
            "4000000,100000,4000000,?)",
            11 + a, 30000001 + g, velk::wire::FinancialSheetKey(1405, 11 + a, 0, 0, 30000001 + g));
      }
    }
    const velk::clock::DateTime now{2024, 12, 1, 9, 0, 0};
    for (int n = 0; n < vouchers; ++n) {
      const int day = 1 + n * 330 / vouchers;  // day of the year, January to November
      velk::bench::PostVoucher(db, now, velk::bench::DayOf2024(day), n + 1, Sale<velk::server::PostingLine>(n));
    }
    db.Commit();
  }

  TestServer server;
};

Books& BooksWith(int vouchers) {
  // The session timestamp carries the financial date.
  return velk::bench::BooksWith<Books>(vouchers, [](Books& b) { b.server.Login(); });
}

void BM_VoucherSave(benchmark::State& state) {
  Books& books = BooksWith(static_cast<int>(state.range(0)));
  velk::bench::DurableCommitFloor commitFloor(books.server.dataDir());
  velk::bench::SeparateProcessCommitFloor separateFloor(books.server.dataDir());
  velk::bench::SyncedWriteFloor writeFloor(books.server.dataDir());
  const WalFrames log(books.server.dataDir());
  velk::bench::Samples saves, frames, separateCommits, commits, writes;
  int n = 0;
  for (auto _ : state) {
    const std::vector<char> body = velk::wire::MakeVoucherBody(SaleToSave(n++)).value();
    velk::testing::RawAnswer a;
    const std::uint32_t framesBefore = log.Now();
    state.SetIterationTime(saves.Time([&] { a = books.server.Request(velk::wire::REQ_VOUCHER_SAVE, body); }) / 1000.0);
    frames.Add(WalFrames::Added(framesBefore, log.Now()));
    if (!a.ok || a.status != 0) {
      state.SkipWithError(("voucher refused: " + a.Message()).c_str());
      break;
    }
    const double separate = separateFloor.Commit();
    if (separate < 0) {
      state.SkipWithError("the separate process's commit failed");
      break;
    }
    separateCommits.Add(separate);
    commits.Time([&] { commitFloor.Commit(); });
    writes.Time([&] { writeFloor.Write(); });
  }
  if (saves.empty()) return;
  state.counters["median_ms"] = saves.Median();
  state.counters["p90_ms"] = saves.Quantile(0.9);
  state.counters["frames_per_save"] = frames.Median();
  state.counters["separate_commit_floor_ms"] = separateCommits.Median();
  state.counters["commit_floor_ms"] = commits.Median();
  state.counters["write_floor_ms"] = writes.Median();
  state.counters["ratio"] = saves.Median() / separateCommits.Median();
  state.counters["ratio_in_process"] = saves.Median() / commits.Median();
}
BENCHMARK(BM_VoucherSave)
    ->ArgName("vouchers_in_year")
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(500);

}  // namespace

int main(int argc, char** argv) {
  if (velk::bench::RunAsCommitFloorProcess(argc, argv)) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
