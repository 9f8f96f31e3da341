// Every row of the server's speed table for two builds of kestrune side by side, in one run
// on the same machine: "before" (--kestrune_before=PATH: the server as it was, built by
// scripts/bench-side-by-side.sh from a revision) and "after" (--kestrune=PATH, by default the
// one built with this bench). Each build runs as a process of its own (`kestrune --headless`)
// on books made alike for both: each build makes its Current.db at a first start, with its own
// tables, indexes and page size, and the rows of books this bench made are moved into it
// (bench_served_books.h), so that each is measured on the indexes it made and reads. Every
// figure is taken at the client's socket. Each row runs --rounds (at least 3) with the builds in turn, before then
// after, so that a machine busy with other work weighs on both alike; the samples of all
// rounds are pooled. At the end one table: the row, each build's figure, after over before,
// the floor measured beside it in the same rounds where the row has one, each figure over its
// floor, the goal, and whether each build meets it.
//
// The rows (each a benchmark, to pick with --benchmark_filter):
// - BM_OpenLoop/people:64 and /people:16: the office's people at a human pace (one request
//   of the mixed load a second each, Poisson; bench_office.h) on the mixed books, p99; floor:
//   the do-nothing peer's p99 (bench_do_nothing_peer.h), the same people with the same gaps
//   asking it in the same round. Goals 50 and 30 ms. Standard error gets each build's
//   latencies by request of the mix.
// - BM_ClosedLoop/clients:64: 64 clients each sending its next request as soon as the last
//   is answered: requests a second (goal twice the before build's) and p99 (goal 250 ms);
//   the server's peak resident size and its size after --idle_seconds without a request (by
//   default 25: the server gives its memory back after 20 s of quiet).
// - BM_RelationList: the relation list of the mixed books' 5,000 relations (20243), the builds
//   asked in turn, p50 (goal 15 ms) and p99.
// - BM_GoodsList: 10,000 goods listed (30143, bench_goods_books.h), p50, goal 25 ms.
// - BM_BalanceSheetFlat: the balance sheet (50591) of the year of 100,000 vouchers
//   (bench_year_books.h), median; floor: the same request on the year of 1,000, asked in turn.
//   Goal: at most 1.5 times the floor.
// - BM_VoucherSave: a four-line sale saved (50501) on the mixed books, median; floor: a
//   durable one-row commit made by a separate process on the same disk right after each save
//   (bench_floors.h). Goal: at most 4 times the floor.
// - BM_FirstSecondsAfterAStart: 64 balance sheets a second at Poisson times for two seconds
//   from the moment a restarted office serves again, p99; floor: the p99 of the two seconds
//   after them. Goal: the first seconds as any other, at most 1.5 times the floor.
// - BM_Restart: a restart (stop, then start until it serves) of the year of 100,000
//   vouchers, median; floor: keying its file and reading the schema without the proof. Goal
//   under 1 s. Beside it the page proof of each build's file (the key and quick_check over
//   the whole file, as a start proves it) made by this tree's code, without a goal.
//
//   scripts/bench-side-by-side.sh                # builds 64daea4's kestrune and runs this
//   build/bench/bench_side_by_side --kestrune_before=/tmp/kestrune.old --rounds=3 --seconds=5
//   build/bench/bench_side_by_side --kestrune_before=/tmp/kestrune.old --benchmark_filter=GoodsList
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_arrivals.h"
#include "bench/bench_do_nothing_peer.h"
#include "bench/bench_floors.h"
#include "bench/bench_goods_books.h"
#include "bench/bench_office.h"
#include "bench/bench_year_books.h"
#include "wire/requests.h"

namespace {

namespace vb = velk::bench;
using velk::testing::RawAnswer;

enum Build { kBefore, kAfter, kBuilds };
constexpr const char* kBuildNames[kBuilds] = {"before", "after"};
constexpr int kPeople = 64;
constexpr int kGoods = 10000;
constexpr int kSmallYear = 1000, kLargeYear = 100000;

struct Options {
  std::string binary[kBuilds] = {"", velk::testing::KestruneBinary()};
  int rounds = 3, seconds = 5, idleSeconds = vb::kIdleSeconds;
};
Options g_options;

// ---- The table ----

// What a row's goal asks of a build's figure.
struct Goal {
  enum Kind { kNone, kAtMost, kAtMostTimesFloor, kAtLeastTimesBefore } kind = kNone;
  double value = 0;

  std::string Text() const {
    char text[32];
    switch (kind) {
      case kNone: return "-";
      case kAtMost: std::snprintf(text, sizeof text, "<= %g", value); break;
      case kAtMostTimesFloor: std::snprintf(text, sizeof text, "<= %gx floor", value); break;
      case kAtLeastTimesBefore: std::snprintf(text, sizeof text, ">= %gx before", value); break;
    }
    return text;
  }
  // "yes", "no", or "-" where the goal says nothing of the figure.
  const char* Met(double figure, double floor, double before, bool isBefore) const {
    switch (kind) {
      case kNone: return "-";
      case kAtMost: return figure <= value ? "yes" : "no";
      case kAtMostTimesFloor: return figure <= value * floor ? "yes" : "no";
      case kAtLeastTimesBefore: return isBefore ? "-" : figure >= value * before ? "yes" : "no";
    }
    return "-";
  }
};

struct Row {
  std::string what;
  double figure[kBuilds] = {NAN, NAN};
  double floor[kBuilds] = {NAN, NAN};  // the same for both when they share one
  Goal goal;
};

std::vector<Row>& Table() {
  static std::vector<Row> rows;
  return rows;
}

void AddRow(const std::string& what, double before, double after, Goal goal = {}, double floorBefore = NAN,
            double floorAfter = NAN) {
  Row row{what, {before, after}, {floorBefore, floorAfter}, goal};
  Table().push_back(row);
}

std::string Figure(double v) {
  if (std::isnan(v)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
  return text;
}

std::string Pair(double before, double after) {
  if (std::isnan(before) && std::isnan(after)) return "-";
  if (before == after) return Figure(before);
  return Figure(before) + " / " + Figure(after);
}

void PrintTable() {
  std::printf("\nbefore: %s\nafter:  %s\n%d rounds, before then after in each\n\n", g_options.binary[kBefore].c_str(),
              g_options.binary[kAfter].c_str(), g_options.rounds);
  std::printf("%-58s %9s %9s %7s %15s %15s %15s %9s\n", "row", "before", "after", "a/b", "floor (b / a)", "over floor",
              "goal", "met (b/a)");
  for (const Row& r : Table()) {
    const double over[kBuilds] = {r.figure[kBefore] / r.floor[kBefore], r.figure[kAfter] / r.floor[kAfter]};
    std::string met = r.goal.Met(r.figure[kBefore], r.floor[kBefore], r.figure[kBefore], true);
    met += std::string(" / ") + r.goal.Met(r.figure[kAfter], r.floor[kAfter], r.figure[kBefore], false);
    std::printf("%-58s %9s %9s %7s %15s %15s %15s %9s\n", r.what.c_str(), Figure(r.figure[kBefore]).c_str(),
                Figure(r.figure[kAfter]).c_str(), Figure(r.figure[kAfter] / r.figure[kBefore]).c_str(),
                Pair(r.floor[kBefore], r.floor[kAfter]).c_str(), Pair(over[kBefore], over[kAfter]).c_str(),
                r.goal.Text().c_str(), met.c_str());
  }
  std::fflush(stdout);
}

// ---- The servers of each build, made when a row first needs them ----

std::unique_ptr<vb::ServedBooks> ServedGoods(int build) {
  velk::testing::TestServer books;
  {
    const auto lock = books.dba().LockDatabase();
    vb::WriteGoods(books.dba().current(), kGoods);
  }
  return std::make_unique<vb::ServedBooks>(books, g_options.binary[build], vb::Schema::kTheBinarys);
}

std::unique_ptr<vb::ServedBooks> ServedYear(int build, int vouchers) {
  vb::YearBooks books(vouchers);
  return std::make_unique<vb::ServedBooks>(books.server, g_options.binary[build], vb::Schema::kTheBinarys);
}

enum Books { kOffice, kGoodsBooks, kSmallYearBooks, kLargeYearBooks, kKindsOfBooks };

std::unique_ptr<vb::ServedBooks> Served(Books what, int build) {
  switch (what) {
    case kOffice: return vb::ServedOffice(g_options.binary[build], vb::Schema::kTheBinarys);
    case kGoodsBooks: return ServedGoods(build);
    case kSmallYearBooks: return ServedYear(build, kSmallYear);
    default: return ServedYear(build, kLargeYear);
  }
}

vb::SignedInServer& Server(Books what, int build) {
  static std::unique_ptr<vb::SignedInServer> servers[kKindsOfBooks][kBuilds];
  std::unique_ptr<vb::SignedInServer>& s = servers[what][build];
  if (!s) {
    s = std::make_unique<vb::SignedInServer>(Served(what, build));
    if (what == kOffice) vb::WarmUp(s->Server());
  }
  return *s;
}

vb::DoNothingPeer& Peer() {
  static vb::DoNothingPeer peer(kPeople);
  return peer;
}

std::chrono::seconds Phase() { return std::chrono::seconds(g_options.seconds); }

// What was wrong with an answer that should hold `records` (the status of a list), empty
// when nothing was.
std::string Wrong(const RawAnswer& a, int records) {
  if (a.ok && a.status == records) return "";
  return std::string(a.ok ? "answered " : "not answered ") + std::to_string(a.status) + " " + a.Message();
}

// ---- The rows ----

void BM_OpenLoop(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  const double goalMs = people <= 16 ? 30 : 50;
  vb::SignedInServer* offices[kBuilds] = {&Server(kOffice, kBefore), &Server(kOffice, kAfter)};
  for (auto _ : state) {
    vb::Tally builds[kBuilds], floor;
    for (int round = 0; round < g_options.rounds; ++round) {
      const unsigned seed = static_cast<unsigned>(people * 100 + round);
      vb::OpenLoopPhase(offices[kAfter]->At(Peer().port()), people, seed, Phase(), floor);
      for (int b = 0; b < kBuilds; ++b) vb::OpenLoopPhase(offices[b]->Server(), people, seed, Phase(), builds[b]);
    }
    if (builds[kBefore].failures + builds[kAfter].failures + floor.failures > 0) {
      state.SkipWithError("requests failed");
      return;
    }
    for (int b = 0; b < kBuilds; ++b)
      builds[b].PrintByRequest((std::string(kBuildNames[b]) + ", " + std::to_string(people) + " people").c_str());
    const double floorP99 = floor.latencies.Quantile(0.99);
    AddRow(std::to_string(people) + " people at a human pace, p99 ms", builds[kBefore].latencies.Quantile(0.99),
           builds[kAfter].latencies.Quantile(0.99), {Goal::kAtMost, goalMs}, floorP99, floorP99);
  }
}
BENCHMARK(BM_OpenLoop)
    ->ArgName("people")
    ->Arg(kPeople)
    ->Arg(16)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_ClosedLoop(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  vb::SignedInServer* offices[kBuilds] = {&Server(kOffice, kBefore), &Server(kOffice, kAfter)};
  for (auto _ : state) {
    vb::Tally builds[kBuilds];
    double peak[kBuilds] = {0, 0};
    for (int round = 0; round < g_options.rounds; ++round) {
      for (int b = 0; b < kBuilds; ++b) {
        std::atomic<bool> running{true};
        std::thread sampler([&] {
          while (running) {
            peak[b] = std::max(peak[b], vb::ResidentMb(offices[b]->pid(), "VmRSS:"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
        });
        vb::ClosedLoop(offices[b]->Server(), clients, Phase(), builds[b]);
        running = false;
        sampler.join();
      }
    }
    if (builds[kBefore].failures + builds[kAfter].failures > 0) {
      state.SkipWithError("requests failed");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(g_options.idleSeconds));
    double rps[kBuilds], p99[kBuilds], idle[kBuilds];
    for (int b = 0; b < kBuilds; ++b) {
      rps[b] = static_cast<double>(builds[b].latencies.size()) / (g_options.seconds * g_options.rounds);
      p99[b] = builds[b].latencies.Quantile(0.99);
      peak[b] = std::max(peak[b], vb::ResidentMb(offices[b]->pid(), "VmHWM:"));
      idle[b] = vb::ResidentMb(offices[b]->pid(), "VmRSS:");
    }
    const std::string what = std::to_string(clients) + " clients closed loop, ";
    AddRow(what + "requests a second", rps[kBefore], rps[kAfter], {Goal::kAtLeastTimesBefore, 2});
    AddRow(what + "p99 ms", p99[kBefore], p99[kAfter], {Goal::kAtMost, 250});
    AddRow(what + "peak resident MB", peak[kBefore], peak[kAfter]);
    AddRow("  and after " + std::to_string(g_options.idleSeconds) + " s idle, resident MB", idle[kBefore],
           idle[kAfter]);
  }
}
BENCHMARK(BM_ClosedLoop)->ArgName("clients")->Arg(kPeople)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A list asked of both builds in turn at the client's socket, each client reading its
// answers into the memory of its last one; the times of each build.
bool ListInTurn(benchmark::State& state, Books books, int requestNo, const std::vector<char>& body, int records,
                vb::Samples (&times)[kBuilds]) {
  constexpr int kPairsARound = 100;
  vb::SignedInServer* servers[kBuilds] = {&Server(books, kBefore), &Server(books, kAfter)};
  RawAnswer answers[kBuilds];
  const vb::Ask asks[kBuilds] = {servers[kBefore]->Server(), servers[kAfter]->Server()};
  for (int n = 0; n < g_options.rounds * kPairsARound; ++n) {
    for (int b = 0; b < kBuilds; ++b) {
      times[b].Time([&] { asks[b](requestNo, body, '4', answers[b]); });
      const std::string wrong = Wrong(answers[b], records);
      if (!wrong.empty()) {
        state.SkipWithError((std::string(kBuildNames[b]) + ": " + wrong).c_str());
        return false;
      }
    }
  }
  return true;
}

void BM_RelationList(benchmark::State& state) {
  for (auto _ : state) {
    vb::Samples times[kBuilds];
    if (!ListInTurn(state, kOffice, velk::wire::REQ_BSRL_DETAIL_LIST, {}, vb::mixed_books::kRelations, times)) return;
    AddRow("relation list of 5,000 (20243), p50 ms", times[kBefore].Median(), times[kAfter].Median(),
           {Goal::kAtMost, 15});
    AddRow("relation list of 5,000 (20243), p99 ms", times[kBefore].Quantile(0.99), times[kAfter].Quantile(0.99));
  }
}
BENCHMARK(BM_RelationList)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_GoodsList(benchmark::State& state) {
  for (auto _ : state) {
    vb::Samples times[kBuilds];
    if (!ListInTurn(state, kGoodsBooks, velk::wire::REQ_INVT_LIST, vb::GoodsListBody(), kGoods, times)) return;
    AddRow("10,000 goods listed (30143), p50 ms", times[kBefore].Median(), times[kAfter].Median(), {Goal::kAtMost, 25});
    AddRow("10,000 goods listed (30143), p99 ms", times[kBefore].Quantile(0.99), times[kAfter].Quantile(0.99));
  }
}
BENCHMARK(BM_GoodsList)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_BalanceSheetFlat(benchmark::State& state) {
  constexpr int kTurnsARound = 60;
  vb::SignedInServer* years[2][kBuilds] = {{&Server(kSmallYearBooks, kBefore), &Server(kSmallYearBooks, kAfter)},
                                           {&Server(kLargeYearBooks, kBefore), &Server(kLargeYearBooks, kAfter)}};
  for (auto _ : state) {
    vb::Samples times[2][kBuilds];
    RawAnswer a;
    // The first answers of a server read its pages from the file; what follows is measured.
    for (int turn = -3; turn < g_options.rounds * kTurnsARound; ++turn) {
      for (int b = 0; b < kBuilds; ++b) {
        for (int y = 0; y < 2; ++y) {
          const double ms = vb::Samples().Time([&] { vb::mixed_books::BalanceSheet(years[y][b]->Server(), 0, a); });
          const std::string wrong = Wrong(a, vb::kBalanceSheetRecords);
          if (!wrong.empty()) {
            state.SkipWithError((std::string(kBuildNames[b]) + ": " + wrong).c_str());
            return;
          }
          if (turn >= 0) times[y][b].Add(ms);
        }
      }
    }
    AddRow("balance sheet at 100k vouchers (floor: at 1k), ms", times[1][kBefore].Median(), times[1][kAfter].Median(),
           {Goal::kAtMostTimesFloor, 1.5}, times[0][kBefore].Median(), times[0][kAfter].Median());
  }
}
BENCHMARK(BM_BalanceSheetFlat)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_VoucherSave(benchmark::State& state) {
  constexpr int kSavesARound = 100;
  vb::SignedInServer* offices[kBuilds] = {&Server(kOffice, kBefore), &Server(kOffice, kAfter)};
  vb::SeparateProcessCommitFloor separate(offices[kAfter]->process().workDir());
  for (auto _ : state) {
    vb::Samples saves[kBuilds], floors[kBuilds];
    RawAnswer a;
    for (int n = 0; n < g_options.rounds * kSavesARound; ++n) {
      for (int b = 0; b < kBuilds; ++b) {
        saves[b].Time([&] { vb::mixed_books::Save(offices[b]->Server(), n, a); });
        if (!a.ok || a.status != 0) {
          state.SkipWithError((std::string(kBuildNames[b]) + ": voucher refused " + a.Message()).c_str());
          return;
        }
        const double floor = separate.Commit();
        if (floor < 0) {
          state.SkipWithError("the separate process's commit failed");
          return;
        }
        floors[b].Add(floor);
      }
    }
    AddRow("voucher save (floor: separate process's commit), ms", saves[kBefore].Median(), saves[kAfter].Median(),
           {Goal::kAtMostTimesFloor, 4}, floors[kBefore].Median(), floors[kAfter].Median());
  }
}
BENCHMARK(BM_VoucherSave)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A stop and a start until it serves; false with the reason in `failed`.
bool Restart(velk::testing::KestruneProcess& process, std::string& failed) {
  if (process.Stop() != 0 && failed.empty()) failed = "kestrune did not stop cleanly";
  if (process.Start()) return true;
  if (failed.empty()) failed = "kestrune did not start again: " + process.lastError();
  return false;
}

void BM_FirstSecondsAfterAStart(benchmark::State& state) {
  constexpr double kPerSecond = kPeople;
  constexpr auto kSpan = std::chrono::seconds(2);
  vb::SignedInServer* offices[kBuilds] = {&Server(kOffice, kBefore), &Server(kOffice, kAfter)};
  for (auto _ : state) {
    vb::Samples first[kBuilds], later[kBuilds];
    std::string failed;
    for (int round = 0; round < g_options.rounds && failed.empty(); ++round) {
      for (int b = 0; b < kBuilds && failed.empty(); ++b) {
        if (!Restart(offices[b]->process(), failed)) break;
        const vb::Ask ask = offices[b]->Server();
        const auto balanceSheet = [&ask]() -> std::string {
          RawAnswer a;
          vb::mixed_books::BalanceSheet(ask, 0, a);
          return Wrong(a, vb::kBalanceSheetRecords);
        };
        const unsigned seed = static_cast<unsigned>(42 + round);
        first[b].Merge(vb::PoissonArrivals(kPerSecond, kSpan, seed, balanceSheet, failed));
        later[b].Merge(vb::PoissonArrivals(kPerSecond, kSpan, seed + 1000, balanceSheet, failed));
      }
    }
    if (!failed.empty()) {
      state.SkipWithError(failed.c_str());
      return;
    }
    AddRow("first 2 s after a start (floor: the next 2 s), p99 ms", first[kBefore].Quantile(0.99),
           first[kAfter].Quantile(0.99), {Goal::kAtMostTimesFloor, 1.5}, later[kBefore].Quantile(0.99),
           later[kAfter].Quantile(0.99));
  }
}
BENCHMARK(BM_FirstSecondsAfterAStart)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A copy of the stopped server's Current.db and the files beside it, started again: the
// floors open the copy, so that they neither wait for the server's locks nor change what
// the server opens.
std::string CopyOfCurrentDb(velk::testing::KestruneProcess& process, std::string& failed) {
  const std::string copy = process.workDir() + "/floors";
  std::error_code ec;
  if (process.Stop() != 0) failed = "kestrune did not stop cleanly";
  std::filesystem::create_directories(copy, ec);
  for (const char* name : {"Current.db", "Current.db.pagesize", "Current.db-wal"}) {
    const std::filesystem::path from = process.dataDir() + "/" + name;
    if (std::filesystem::exists(from))
      std::filesystem::copy_file(from, copy + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec && failed.empty()) failed = "cannot copy " + from.string() + ": " + ec.message();
  }
  if (!process.Start() && failed.empty()) failed = "kestrune did not start again: " + process.lastError();
  return copy + "/Current.db";
}

void BM_Restart(benchmark::State& state) {
  constexpr int kRestartsARound = 2;
  vb::SignedInServer* years[kBuilds] = {&Server(kLargeYearBooks, kBefore), &Server(kLargeYearBooks, kAfter)};
  const std::string key = velk::server::ServerSettings{}.dbPassword;
  for (auto _ : state) {
    vb::Samples restarts[kBuilds], opens[kBuilds], proofs[kBuilds];
    double mb[kBuilds] = {0, 0};
    std::string failed, copies[kBuilds];
    for (int b = 0; b < kBuilds; ++b) {
      copies[b] = CopyOfCurrentDb(years[b]->process(), failed);
      std::error_code ec;
      mb[b] = static_cast<double>(std::filesystem::file_size(copies[b], ec)) / 1e6;
    }
    for (int n = 0; n < g_options.rounds * kRestartsARound && failed.empty(); ++n) {
      for (int b = 0; b < kBuilds && failed.empty(); ++b) {
        restarts[b].Time([&] { Restart(years[b]->process(), failed); });
        try {
          opens[b].Time([&] {
            velk::store::Database db;
            db.Open(copies[b], key, false);
          });
          proofs[b].Time([&] {
            velk::store::Database db;
            db.Open(copies[b], key, false, velk::store::Database::Proof::kWholeFile);
          });
        } catch (const velk::store::DbError& e) {
          failed = std::string(kBuildNames[b]) + "'s file: " + e.what();
        }
      }
    }
    if (!failed.empty()) {
      state.SkipWithError(failed.c_str());
      return;
    }
    char what[96];
    std::snprintf(what, sizeof what, "restart of the 100k year, %.0f / %.0f MB (floor: open), ms", mb[kBefore],
                  mb[kAfter]);
    AddRow(what, restarts[kBefore].Median(), restarts[kAfter].Median(), {Goal::kAtMost, 1000}, opens[kBefore].Median(),
           opens[kAfter].Median());
    AddRow("  its page proof (this tree's code on each file), ms", proofs[kBefore].Median(), proofs[kAfter].Median());
  }
}
BENCHMARK(BM_Restart)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Takes this bench's options off the command line (the rest is Google Benchmark's); false
// when the before build is not named.
bool TakeOptions(int& argc, char** argv) {
  const struct {
    const char* prefix;
    int* value;
    int least;
  } kNumbers[] = {{"--rounds=", &g_options.rounds, 3},
                  {"--seconds=", &g_options.seconds, 1},
                  {"--idle_seconds=", &g_options.idleSeconds, 0}};
  const struct {
    const char* prefix;
    std::string* value;
  } kTexts[] = {{"--kestrune_before=", &g_options.binary[kBefore]}, {"--kestrune=", &g_options.binary[kAfter]}};
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    bool taken = false;
    for (const auto& o : kNumbers) {
      if (arg.rfind(o.prefix, 0) != 0) continue;
      *o.value = std::max(o.least, std::atoi(arg.c_str() + std::string(o.prefix).size()));
      taken = true;
    }
    for (const auto& o : kTexts) {
      if (arg.rfind(o.prefix, 0) != 0) continue;
      *o.value = arg.substr(std::string(o.prefix).size());
      taken = true;
    }
    if (!taken) argv[kept++] = argv[i];
  }
  argc = kept;
  return !g_options.binary[kBefore].empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (vb::RunAsCommitFloorProcess(argc, argv)) return 0;
  if (!TakeOptions(argc, argv)) {
    std::fprintf(stderr,
                 "usage: %s --kestrune_before=PATH [--kestrune=PATH] [--rounds=N] [--seconds=N] "
                 "[--idle_seconds=N] [benchmark options]\n",
                 argv[0]);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int status = 0;
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {  // the rows measured so far are still printed
    std::fprintf(stderr, "the bench stopped: %s\n", e.what());
    status = 1;
  }
  benchmark::Shutdown();
  PrintTable();
  return status;
}
