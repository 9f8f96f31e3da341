// A restart of the server (stop, then start on the same data folder until it listens) on
// years of 10,000 and 100,000 vouchers (bench_year_books.h: about 10 and 100 MB), and
// beside it in the same run the floor of any start: opening and keying Current.db and
// reading its schema, and the proof of every page a start makes before it writes
// (prove_ms: the key's open and PRAGMA quick_check over the whole file), and what reading
// and decrypting every page of every table and index costs without the proof's checks
// (tree_pages_ms). Goal: under 1 s whatever the size of the file.
//
// BM_StartAfterAKill: a start on the folder as a kill of the running server leaves it
// (after_kill_ms: Current.db with about 800 pages of commits in its log and the log's shared
// index, which names it) against a start after a clean stop (clean_ms), on years of 200,000
// and 1,000,000 voucher lines (bench_year_books.h: four lines a voucher), interleaved in the
// same run; and the same log without its index (no_index_ms: a power cut that took the
// index, or a log put back), which the start cannot tell from an old log of the file's own
// and proves with every index checked against its table. Only the start is timed, not the
// stop before it nor the putting of the files in place. Goal: after_kill_ms within 1.5 times
// clean_ms (ratio).
//
// BM_ReaderOpen: what a reader's open costs (its key, the schema read, its settings) when
// the file's key is derived for it, as it was for every reader before (derived_each_ms), and
// when another reader holds the key derived once for the file, as the readers opened ahead
// do (derived_once_ms), interleaved in the same run; their ratio. Goal: next to nothing
// against the derivation.
//
// BM_FirstSecondsAfterAStart: 64 people at a human pace (one balance sheet a second each,
// Poisson: 64 requests a second) from the moment a restart returns, for two seconds, and the
// same two seconds again once the server has settled, in the same run; p99_first_ms beside
// p99_later_ms and their ratio. /readers:0 keys each read connection in the request that
// first needs it, /readers:8 keys eight at start on a thread of their own. Goal: the first
// seconds as any other (ratio near 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_arrivals.h"
#include "bench/bench_floors.h"
#include "bench/bench_year_books.h"
#include "server/testing/temp_folder.h"
#include "wire/requests.h"

namespace {

using velk::bench::YearBooks;

// The key's open and a scan of every table and every index: each page of each b-tree read
// and decrypted (its authentication checked), none of quick_check's checks of the cells
// and of the pages' accounting. count(1) rather than count(*): the planner would answer
// count(*) from the smallest index and leave the table's own pages unread.
void ReadEveryTreePage(const std::string& path, const std::string& key) {
  velk::store::Database db;
  db.Open(path, key, false);
  std::vector<std::string> scans;
  {
    velk::store::Statement s = db.Prepare("select type,name,tbl_name from sqlite_master where rootpage>0");
    while (s.Step())
      scans.push_back("select count(1) from \"" + s.Text(2) + "\" " +
                      (s.Text(0) == "table" ? std::string("not indexed") : "indexed by \"" + s.Text(1) + "\""));
  }
  for (const std::string& scan : scans) {
    velk::store::Statement s = db.Prepare(scan);
    s.Step();
  }
}

void BM_Restart(benchmark::State& state) {
  YearBooks& books = velk::bench::BooksWith<YearBooks>(static_cast<int>(state.range(0)));
  velk::testing::TestServer& server = books.server;
  const std::string path = server.dataDir() + "/Current.db";
  const std::string key = server.dba().settings().dbPassword;
  velk::bench::Samples restarts, opens, proofs, treeReads;
  for (auto _ : state) {
    state.SetIterationTime(restarts.Time([&] { server.Restart(); }) / 1000.0);
    opens.Time([&] {
      velk::store::Database db;
      db.Open(path, key, false);
    });
    proofs.Time([&] {
      velk::store::Database db;
      db.Open(path, key, false, velk::store::Database::Proof::kWholeFile);
    });
    treeReads.Time([&] { ReadEveryTreePage(path, key); });
  }
  std::error_code ec;
  state.counters["db_mb"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
  state.counters["median_ms"] = restarts.Median();
  state.counters["open_floor_ms"] = opens.Median();
  state.counters["prove_ms"] = proofs.Median();
  state.counters["tree_pages_ms"] = treeReads.Median();
}
BENCHMARK(BM_Restart)
    ->ArgName("vouchers")
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The files of the data folder copied into `to` under the database lock, so that no commit
// runs meanwhile: as a kill at that moment leaves them, or (withIndex false) as a power cut
// that took the log's shared index leaves them.
void CopyAsAKillLeavesIt(velk::testing::TestServer& server, const std::string& to, bool withIndex) {
  namespace fs = std::filesystem;
  fs::remove_all(to);
  fs::create_directories(to);
  const auto lock = server.dba().LockDatabase();
  for (const fs::directory_entry& file : fs::directory_iterator(server.dataDir())) {
    const std::string name = file.path().filename().string();
    if (file.is_regular_file() && (withIndex || !name.ends_with("-shm"))) fs::copy_file(file.path(), to + "/" + name);
  }
}

// The server stopped, its folder's files replaced by those of `from`; then the start, timed.
double StartOn(velk::testing::TestServer& server, const std::string& from, velk::bench::Samples& samples) {
  namespace fs = std::filesystem;
  server.Stop();
  for (const fs::directory_entry& file : fs::directory_iterator(server.dataDir())) fs::remove_all(file.path());
  for (const fs::directory_entry& file : fs::directory_iterator(from))
    fs::copy_file(file.path(), server.dataDir() + "/" + file.path().filename().string());
  return samples.Time([&] { server.StartAgain(); });
}

constexpr int kLinesAVoucher = 4;
constexpr int kLogPages = 800;  // a checkpoint comes at 1,000

void BM_StartAfterAKill(benchmark::State& state) {
  namespace fs = std::filesystem;
  const int lines = static_cast<int>(state.range(0));
  YearBooks& books = velk::bench::BooksWith<YearBooks>(lines / kLinesAVoucher);
  velk::testing::TestServer& server = books.server;
  const std::string cleanFolder = velk::testing::MakeTempFolder("velk-bench-clean");
  const std::string killedFolder = velk::testing::MakeTempFolder("velk-bench-killed");
  const std::string noIndexFolder = velk::testing::MakeTempFolder("velk-bench-no-index");
  server.Stop();  // the log merged into the file and removed
  for (const fs::directory_entry& file : fs::directory_iterator(server.dataDir()))
    fs::copy_file(file.path(), cleanFolder + "/" + file.path().filename().string());
  server.StartAgain();
  {
    // Commits of lines spread over the whole year, each page of them in the log.
    const auto lock = server.dba().LockDatabase();
    server.dba().current().Exec("update Vouchers set Descript=Descript||'' where rowid % ? = 0",
                                std::max(1, lines / kLogPages));
  }
  CopyAsAKillLeavesIt(server, killedFolder, true);
  CopyAsAKillLeavesIt(server, noIndexFolder, false);
  velk::bench::Samples clean, killed, noIndex;
  for (auto _ : state) {
    StartOn(server, cleanFolder, clean);
    state.SetIterationTime(StartOn(server, killedFolder, killed) / 1000.0);
    StartOn(server, noIndexFolder, noIndex);
  }
  std::error_code ec;
  state.counters["db_mb"] = static_cast<double>(fs::file_size(killedFolder + "/Current.db", ec)) / 1e6;
  state.counters["log_mb"] = static_cast<double>(fs::file_size(killedFolder + "/Current.db-wal", ec)) / 1e6;
  state.counters["clean_ms"] = clean.Median();
  state.counters["after_kill_ms"] = killed.Median();
  state.counters["no_index_ms"] = noIndex.Median();
  state.counters["ratio"] = killed.Median() / clean.Median();
  state.counters["no_index_ratio"] = noIndex.Median() / clean.Median();
  for (const std::string& folder : {cleanFolder, killedFolder, noIndexFolder}) fs::remove_all(folder, ec);
}
BENCHMARK(BM_StartAfterAKill)
    ->ArgName("lines")
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Balance sheets at Poisson times (rate a second) for the span, each on a thread of its own as
// a person's client would send it; the latency of each answered one.
velk::bench::Samples OpenLoop(velk::testing::TestServer& server, double rate, std::chrono::milliseconds span,
                              std::string& failed) {
  const std::vector<char> body = velk::bench::BalanceSheetBody("2024-06-30");
  return velk::bench::PoissonArrivals(
      rate, span, 42,
      [&]() -> std::string {
        const velk::testing::RawAnswer a = server.Request(velk::wire::REQ_BALANCE_SHEET, body);
        if (a.ok && a.status == velk::bench::kBalanceSheetRecords) return "";
        return "unexpected answer " + std::to_string(a.status) + " " + a.Message();
      },
      failed);
}

void BM_ReaderOpen(benchmark::State& state) {
  YearBooks& books = velk::bench::BooksWith<YearBooks>(10000);
  books.server.Restart();  // the file as a start leaves it, on the write-ahead log
  const std::string path = books.server.dataDir() + "/Current.db";
  const std::string key = books.server.dba().settings().dbPassword;
  auto openReader = [&] {
    velk::store::Database db;
    db.OpenForQueries(path, key);
  };
  velk::bench::Samples alone, beside;
  for (auto _ : state) {
    alone.Time(openReader);        // no reader holds the key: derived for this one, as for each before
    velk::store::Database holder;  // as the readers opened ahead hold it
    holder.OpenForQueries(path, key);
    state.SetIterationTime(beside.Time(openReader) / 1000.0);
  }
  state.counters["derived_each_ms"] = alone.Median();
  state.counters["derived_once_ms"] = beside.Median();
  state.counters["ratio"] = beside.Median() / alone.Median();
}
BENCHMARK(BM_ReaderOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FirstSecondsAfterAStart(benchmark::State& state) {
  YearBooks& books = velk::bench::BooksWith<YearBooks>(10000);
  velk::testing::TestServer& server = books.server;
  server.SetReadersAtStart(static_cast<int>(state.range(0)));
  constexpr double kPeoplePerSecond = 64;
  constexpr auto kSpan = std::chrono::seconds(2);
  velk::bench::Samples first, later;
  std::string failed;
  for (auto _ : state) {
    server.Restart();
    const velk::bench::Samples f = OpenLoop(server, kPeoplePerSecond, kSpan, failed);
    state.SetIterationTime(f.Quantile(0.99) / 1000.0);
    first.Merge(f);
    later.Merge(OpenLoop(server, kPeoplePerSecond, kSpan, failed));
  }
  if (!failed.empty()) state.SkipWithError(failed.c_str());
  state.counters["p99_first_ms"] = first.Quantile(0.99);
  state.counters["p99_later_ms"] = later.Quantile(0.99);
  state.counters["ratio"] = first.Quantile(0.99) / later.Quantile(0.99);
}
BENCHMARK(BM_FirstSecondsAfterAStart)
    ->ArgName("readers")
    ->Arg(0)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
