// A save from one address while another address asks for big books, against the built
// `kestrune --headless` (a process of its own) serving the mixed load's books
// (bench_mixed_books.h) with 40,000 vouchers: 150 connections ask for the whole cash detail
// book of the current year (50585, megabytes each), as bench_beside_books.h runs it, for
// --seconds (10 by default); the client that saves sends a four-line sale.
//
// Printed: as bench_beside_books.h says. Goal: a save beside the books within 2x of the same
// save on the idle server (save_p50_over_idle and save_max_over_idle at most 2).
//
//   build/bench/bench_save_beside_big_books
//   build/bench/bench_save_beside_big_books --seconds=30 --kestrune=/tmp/kestrune.old
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_beside_books.h"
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
using velk::testing::ServerSession;

constexpr int kVouchers = 40000, kBooks = 150;
int g_seconds = 10;
std::string g_kestrune = velk::testing::KestruneBinary();

struct ServedYear {
  velk::bench::MixedBooks books{kVouchers};
  velk::bench::ServedBooks served{books.year.server, g_kestrune, velk::bench::SchemaFor(g_kestrune)};
};

std::vector<char> CashBookBody() { return velk::bench::LedgerBookBody(0, 0, wire::LEDGER_CASH, 0); }

void BM_SaveBesideBigBooks(benchmark::State& state) {
  static ServedYear year;
  const ServerSession session = year.served.SignedIn();
  const std::vector<char> body = CashBookBody();
  velk::bench::RunBesideBooks(state,
                              {session, session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body,
                               velk::bench::mixed_books::SaleBody, kBooks, g_seconds},
                              "the cash book");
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
