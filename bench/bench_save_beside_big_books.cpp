// A save from one address while another address asks for big books, against the built
// `kestrune --headless` (a process of its own) serving the mixed load's books
// (bench_mixed_books.h) with 40,000 vouchers. First, on the idle server, a client on
// 127.0.0.1 saves a four-line sale (50501) and asks the year list (90241), one after the
// other, kIdleRounds times. Then 150 connections of the same user on 127.0.0.2 ask at once
// for the whole cash detail book (50585, megabytes each) and read it, as an office would,
// each asking again once answered, for the run (--seconds, 10 by default); meanwhile the
// client on 127.0.0.1 saves and asks the year list again every 100 ms.
//
// Printed: book_mb (one book's answer), books_answered and books_failed; the saves' and
// year lists' p50 and slowest in ms on the idle server (idle_save_p50_ms, ...) and beside the
// books (busy_save_p50_ms, ...), failed ones counted; save_p50_over_idle and
// save_max_over_idle: the goal is a save beside the books within 2x of the same save on the
// idle server (at most 2).
//
//   build/bench/bench_save_beside_big_books
//   build/bench/bench_save_beside_big_books --seconds=30 --kestrune=/tmp/kestrune.old
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_mixed_books.h"
#include "bench/bench_options.h"
#include "bench/bench_served_books.h"
#include "bench/bench_year_books.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"

namespace {

namespace wire = velk::wire;
using Clock = std::chrono::steady_clock;
using velk::bench::Samples;
using velk::testing::RawAnswer;
using velk::testing::ServerSession;

constexpr int kVouchers = 40000, kBooks = 150, kIdleRounds = 20;
constexpr const char* kBooksAddress = "127.0.0.2";  // the client that saves is on 127.0.0.1
constexpr int kWaitMs = 120 * 1000;
int g_seconds = 10;
std::string g_kestrune = velk::testing::KestruneBinary();

struct ServedYear {
  velk::bench::MixedBooks books{kVouchers};
  velk::bench::ServedBooks served{books.year.server, g_kestrune, velk::bench::SchemaFor(g_kestrune)};
};

std::vector<char> CashBookBody() { return velk::bench::LedgerBookBody(0, 0, wire::LEDGER_CASH, 0); }

// The saves and year lists of the client on 127.0.0.1, and those that failed.
struct Office {
  Samples saves, lists;
  int failed = 0;

  void SaveAndList(const ServerSession& session, int n) {
    const std::vector<char> sale = velk::bench::mixed_books::SaleBody(n);
    RawAnswer a;
    saves.Time([&] {
      velk::testing::RawRequestInto(session.requestPort(), session.Header(wire::REQ_VOUCHER_SAVE, sale.size()), sale,
                                    kWaitMs, a);
    });
    failed += !a.ok || a.status < 0 ? 1 : 0;
    lists.Time([&] {
      a = velk::testing::RawRequest(session.requestPort(), session.Header(wire::REQ_YEAR_LIST), {}, kWaitMs);
    });
    failed += !a.ok || a.status < 0 ? 1 : 0;
  }
};

void BM_SaveBesideBigBooks(benchmark::State& state) {
  static ServedYear year;
  const ServerSession session = year.served.SignedIn();
  const std::vector<char> body = CashBookBody();
  const RawAnswer book = velk::testing::RawRequest(
      session.requestPort(), session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body, kWaitMs);
  if (!book.ok || book.status < 0) {
    state.SkipWithError(("the cash book was not answered: " + book.Message()).c_str());
    return;
  }
  int n = 0;
  for (auto _ : state) {
    Office idle, busy;
    for (int i = 0; i < kIdleRounds; ++i) {
      idle.SaveAndList(session, n++);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::atomic<int> answered{0}, failed{0};
    const auto end = Clock::now() + std::chrono::seconds(g_seconds);
    std::vector<std::thread> books;
    for (int i = 0; i < kBooks; ++i)
      books.emplace_back([&] {
        while (Clock::now() < end) {
          const RawAnswer a =
              velk::testing::RawRequestFrom(kBooksAddress, session.requestPort(),
                                            session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body, kWaitMs);
          ++(a.ok && a.status >= 0 ? answered : failed);
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the books at work
    while (Clock::now() < end) {
      busy.SaveAndList(session, n++);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : books) t.join();
    state.SetIterationTime(g_seconds);
    state.counters["book_mb"] = static_cast<double>(book.body.size()) / (1 << 20);
    state.counters["books_answered"] = answered.load();
    state.counters["books_failed"] = failed.load();
    const auto print = [&](const char* name, const Office& office) {
      const std::string prefix = name;
      state.counters[prefix + "_save_p50_ms"] = office.saves.Median();
      state.counters[prefix + "_save_max_ms"] = office.saves.Quantile(1.0);
      state.counters[prefix + "_list_p50_ms"] = office.lists.Median();
      state.counters[prefix + "_list_max_ms"] = office.lists.Quantile(1.0);
      state.counters[prefix + "_saves"] = static_cast<double>(office.saves.size());
      state.counters[prefix + "_failed"] = office.failed;
    };
    print("idle", idle);
    print("busy", busy);
    state.counters["save_p50_over_idle"] = busy.saves.Median() / idle.saves.Median();
    state.counters["save_max_over_idle"] = busy.saves.Quantile(1.0) / idle.saves.Quantile(1.0);
  }
}
BENCHMARK(BM_SaveBesideBigBooks)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  velk::bench::TakeOptions(
      argc, argv, {velk::bench::NumberOption("--seconds=", g_seconds, 1), velk::bench::KestruneOption(g_kestrune)});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
