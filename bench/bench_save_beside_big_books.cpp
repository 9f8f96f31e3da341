// A save, the year list and the current year's cash book from one address while other
// addresses keep the server busy, against the built `kestrune --headless` (a process of its
// own) serving the mixed load's books (bench_mixed_books.h) with 40,000 vouchers, as
// bench_beside_books.h runs it, for --seconds (10 by default); the client that saves sends a
// four-line sale and asks the whole cash detail book of the current year (50585, megabytes).
// Two kinds of rows:
// - BM_SaveBesideBigBooks/addresses:N: 150 connections on each of N addresses ask that cash
//   book again and again;
// - BM_SaveBesideOffices: two offices, 60 connections on each of two addresses, read the
//   mixed load's books and lists in turn (its requests but the saves).
//
// Printed: as bench_beside_books.h says. Goal: beside them, the median save, year list and
// book within 2x of the same on the idle server (save_p50_over_idle, list_p50_over_idle at
// most 2; the book at most 2x its idle time), and none slower than 1 s (busy_save_max_ms,
// busy_list_max_ms).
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
using velk::bench::BesideBooks;
using velk::testing::RawAnswer;
using velk::testing::ServerSession;

constexpr int kVouchers = 40000, kBooks = 150, kOffices = 2, kOfficeReaders = 60;
int g_seconds = 10;
std::string g_kestrune = velk::testing::KestruneBinary();

velk::bench::ServedMixedBooks& Year() {
  static velk::bench::ServedMixedBooks year{kVouchers, g_kestrune};
  return year;
}

// The run with the cash book as the book 127.0.0.1 asks.
BesideBooks CashBookBeside(const ServerSession& session, const std::vector<char>& body) {
  return {session,
          {},
          velk::bench::mixed_books::SaleBody,
          session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()),
          body,
          1,
          kBooks,
          g_seconds};
}

// An office's reader: the mixed load's requests in turn, but the saves.
BesideBooks::Read OfficeReads(const ServerSession& session) {
  return [&session](const std::string& from, int n, RawAnswer& into) {
    const velk::bench::Ask ask = [&](int requestNo, const std::vector<char>& body, char kind, RawAnswer& a) {
      wire::RequestHeaderFields h =
          velk::testing::ClientHeader(requestNo, session.userName(), session.password(), kind);
      h.timestamp = session.timestamp();
      h.bodyLength = static_cast<long long>(body.size());
      velk::testing::RawRequestFromInto(from, session.requestPort(), h, body, BesideBooks::kWaitMs, a);
    };
    while (velk::bench::mixed_books::kMix[n % velk::bench::mixed_books::kMixLength].request ==
           velk::bench::mixed_books::Save)
      ++n;
    velk::bench::MixedRequest(ask, n, into);
  };
}

// Arg: the addresses asking the cash book.
void BM_SaveBesideBigBooks(benchmark::State& state) {
  const ServerSession session = Year().served.SignedIn();
  const std::vector<char> body = velk::bench::CashBookBody();
  BesideBooks run = CashBookBeside(session, body);
  run.read = BesideBooks::TheBook(run.bookHeader, body, session.requestPort());
  run.addresses = static_cast<int>(state.range(0));
  velk::bench::RunBesideBooks(state, run, "the cash book");
}
BENCHMARK(BM_SaveBesideBigBooks)
    ->ArgName("addresses")
    ->DenseRange(1, 3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_SaveBesideOffices(benchmark::State& state) {
  const ServerSession session = Year().served.SignedIn();
  const std::vector<char> body = velk::bench::CashBookBody();
  BesideBooks run = CashBookBeside(session, body);
  run.read = OfficeReads(session);
  run.addresses = kOffices;
  run.connections = kOfficeReaders;
  velk::bench::RunBesideBooks(state, run, "the office's books");
}
BENCHMARK(BM_SaveBesideOffices)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  velk::bench::TakeOptions(
      argc, argv, {velk::bench::NumberOption("--seconds=", g_seconds, 1), velk::bench::KestruneOption(g_kestrune)});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
