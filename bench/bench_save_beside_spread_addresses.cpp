// A save, the year list and a small book from one address while many other addresses, one
// or two connections each, ask the current year's 5.9 MiB cash book (50585), against the
// built `kestrune --headless` (a process of its own) serving the mixed load's books
// (bench_mixed_books.h) with 40,000 vouchers, as bench_beside_books.h runs it, for --seconds
// (10 by default); the small book is the watched customer's receivables (50585 too, 24 lines
// and the opening), asked again and again, and once more each round as a first look: under a
// name of its own (the server reads no name), a request whose size the server has not learnt.
// Then another address's big book beside addresses that hold theirs unread, and saves when
// the connections held reach the server's cap. Rows:
// - BM_SaveBesideSpreadUnreadBooks/addresses:N (64, 150): two connections on each of N
//   addresses (127.0.0.2 on) each ask the cash book and read nothing of it for kUnreadMs,
//   then read what came (the book, or the refusal of a busy server) and ask again;
// - BM_SaveBesideSpreadReaders/addresses:N (64, 150): one connection on each address reads
//   the cash book again and again;
// - BM_BigBookBesideSpreadUnreadBooks/addresses:N (48, 150): two connections on each address
//   each ask the cash book and read nothing of it for the whole spell, while 127.0.0.1 asks
//   the cash book too (its book);
// - BM_SavesAtTheCap: 150 connections on each of four addresses (127.0.0.2 to 127.0.0.5)
//   each ask the cash book, read nothing of it for kUnreadMs and close (600 against the cap
//   of 512 connections), while eight clients on two other addresses (kSaverAddresses) save
//   a four-line sale one after another for the spell.
//
// Printed for the first three: as bench_beside_books.h says (the book in book_mb and the
// busy_book_... figures, its failures, a busy refusal among them, in busy_book_failed; the
// first looks in busy_look_...; the server's resident size through the busy spell in
// busy_peak_rss_mb and busy_median_rss_mb), small_book_kb. For the cap: saves (asked),
// saves_answered, and of those not stored saves_refused_busy (-1 and the busy words),
// saves_closed_unanswered (sent whole, the connection closed without an answer: the client
// can only say that it may have been stored), saves_unsent (no challenge or the send
// failed: the client knows it was not sent), saves_other_failures, the answered saves' p50
// and slowest (save_p50_ms, save_max_ms), and the book holders' requests answered and
// refused.
// Goal: beside the spread addresses, the median save, year list, small book and first look
// within 2x of the same on the idle server (save_p50_over_idle, list_p50_over_idle,
// book_p50_over_idle, look_p50_over_idle at most 2), none slower than 1 s (busy_save_max_ms,
// busy_list_max_ms, busy_book_max_ms, busy_look_max_ms); beside the unread books, the big
// book never refused (busy_book_failed 0) and well within the 5 s after which a request
// without room is refused, and busy_peak_rss_mb under 400; at the cap,
// saves_closed_unanswered 0.
//
//   build/bench/bench_save_beside_spread_addresses
//   build/bench/bench_save_beside_spread_addresses --seconds=30 --kestrune=/tmp/kestrune.old
//   build/bench/bench_save_beside_spread_addresses --answers_held_mb=128  # AnswersHeldMB
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_beside_books.h"
#include "bench/bench_floors.h"
#include "bench/bench_mixed_books.h"
#include "bench/bench_options.h"
#include "bench/bench_served_books.h"
#include "bench/bench_unread.h"
#include "bench/bench_year_books.h"
#include "platform/net/descriptor_limit.h"
#include "platform/text/field.h"
#include "server/core/answer_room.h"
#include "server/testing/from_address.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"
#include "wire/answer_header.h"
#include "wire/ledger_book_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace {

namespace wire = velk::wire;
using Clock = std::chrono::steady_clock;
using velk::bench::BesideBooks;
using velk::testing::RawAnswer;
using velk::testing::ServerSession;

constexpr int kVouchers = 40000;
constexpr auto kUnreadMs = std::chrono::milliseconds(3000);
constexpr int kCapHolderAddresses = 4, kCapHoldersEach = 150, kSavers = 8;
constexpr const char* kSaverAddresses[] = {"127.0.0.201", "127.0.0.202"};
int g_seconds = 10;
int g_answersHeldMb = 0;  // 0: the server's default
std::string g_kestrune = velk::testing::KestruneBinary();

velk::bench::ServedMixedBooks& Year() {
  static velk::bench::ServedMixedBooks year{kVouchers, g_kestrune};
  static const bool capped = g_answersHeldMb > 0 && [] {
    velk::bench::ServeWithAnswersHeld(year.served.process, g_answersHeldMb);
    return true;
  }();
  static_cast<void>(capped);
  return year;
}

// Asks the book from the address, reads nothing of it for `unread`, then reads what came.
void AskAndReadLate(const std::string& from, const ServerSession& session, const std::vector<char>& body,
                    std::chrono::milliseconds unread, RawAnswer& into) {
  velk::net::Socket sock = velk::bench::AskAndReadNothing(from, session.requestPort(),
                                                          session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()),
                                                          body, BesideBooks::kWaitMs);
  into.ok = false;
  if (!sock.valid()) return;
  std::this_thread::sleep_for(unread);
  velk::testing::ReadRawAnswerInto(sock, BesideBooks::kWaitMs, into);
}

// The watched customer's receivables under the n-th name: the same small book, as a request
// the server has never answered.
std::vector<char> FirstLookBody(int n) {
  using B = wire::_LEDGERBOOK_BODY;
  std::vector<char> body = velk::bench::WatchedCustomerDetailBody();
  velk::text::FieldWriter(body).Text(offsetof(B, Name), sizeof(B::Name), "look " + std::to_string(n));
  return body;
}

// The run with `book` as the book 127.0.0.1 asks, and the first looks, beside `addresses`
// addresses of `connections` connections each reading as `read` says.
void RunBesideSpread(benchmark::State& state, const ServerSession& session, int connections, BesideBooks::Read read,
                     const std::vector<char>& book) {
  BesideBooks run{session,
                  std::move(read),
                  velk::bench::mixed_books::SaleBody,
                  session.Header(wire::REQ_LEDGER_DETAIL_BOOK, book.size()),
                  book,
                  static_cast<int>(state.range(0)),
                  connections,
                  g_seconds};
  run.firstLook = FirstLookBody;
  run.serverPid = Year().served.process.pid();
  velk::bench::RunBesideBooks(state, run, "the books");
  state.counters["small_book_kb"] = static_cast<double>(state.counters["book_mb"]) * 1024;
}

void BM_SaveBesideSpreadUnreadBooks(benchmark::State& state) {
  const ServerSession session = Year().served.SignedIn();
  const std::vector<char> body = velk::bench::CashBookBody();
  RunBesideSpread(
      state, session, 2,
      [&session, body](const std::string& from, int, RawAnswer& into) {
        AskAndReadLate(from, session, body, kUnreadMs, into);
      },
      velk::bench::WatchedCustomerDetailBody());
}
BENCHMARK(BM_SaveBesideSpreadUnreadBooks)
    ->ArgName("addresses")
    ->Arg(64)
    ->Arg(150)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_SaveBesideSpreadReaders(benchmark::State& state) {
  const ServerSession session = Year().served.SignedIn();
  const std::vector<char> body = velk::bench::CashBookBody();
  RunBesideSpread(
      state, session, 1,
      BesideBooks::TheBook(session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body, session.requestPort()),
      velk::bench::WatchedCustomerDetailBody());
}
BENCHMARK(BM_SaveBesideSpreadReaders)
    ->ArgName("addresses")
    ->Arg(64)
    ->Arg(150)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_BigBookBesideSpreadUnreadBooks(benchmark::State& state) {
  const ServerSession session = Year().served.SignedIn();
  const std::vector<char> body = velk::bench::CashBookBody();
  RunBesideSpread(
      state, session, 2,
      [&session, body](const std::string& from, int, RawAnswer& into) {
        AskAndReadLate(from, session, body, std::chrono::seconds(g_seconds), into);
      },
      body);
}
BENCHMARK(BM_BigBookBesideSpreadUnreadBooks)
    ->ArgName("addresses")
    ->Arg(48)
    ->Arg(150)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// What became of the saves sent at the cap, as a client program tells them apart.
struct SaveOutcomes {
  std::mutex mutex;
  velk::bench::Samples answered;
  int asked = 0, refusedBusy = 0, closedUnanswered = 0, unsent = 0, otherFailures = 0;
};

// One save from the address, told apart as the client's transaction routine does: no
// challenge or a failed send is a request never sent; an answer that does not come after
// the request went whole is one that may have been stored.
void SaveOnce(const std::string& from, const ServerSession& session, int n, SaveOutcomes& out) {
  const std::vector<char> body = velk::bench::mixed_books::SaleBody(n);
  const auto start = Clock::now();
  velk::net::Socket sock = velk::testing::ConnectFrom(from, session.requestPort(), BesideBooks::kWaitMs);
  const bool sent =
      sock.valid() && velk::testing::SendRequestOn(sock, session.Header(wire::REQ_VOUCHER_SAVE, body.size()), body,
                                                   BesideBooks::kWaitMs);
  RawAnswer a;
  if (sent) velk::testing::ReadRawAnswerInto(sock, BesideBooks::kWaitMs, a);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::lock_guard<std::mutex> lock(out.mutex);
  ++out.asked;
  if (!sent)
    ++out.unsent;
  else if (!a.ok)
    ++out.closedUnanswered;
  else if (a.status >= 0)
    out.answered.Add(ms);
  else if (a.Message() == velk::server::MSG_NO_ANSWER_ROOM)
    ++out.refusedBusy;
  else if (out.otherFailures++ == 0)
    std::fprintf(stderr, "a save failed: %d %s\n", a.status, a.Message().c_str());
}

void BM_SavesAtTheCap(benchmark::State& state) {
  velk::net::RaiseOpenFileLimit();
  const ServerSession session = Year().served.SignedIn();
  const std::vector<char> body = velk::bench::CashBookBody();
  for (auto _ : state) {
    const auto end = Clock::now() + std::chrono::seconds(g_seconds);
    std::atomic<int> booksAnswered{0}, booksRefused{0};
    std::vector<std::thread> threads;
    for (int address = 0; address < kCapHolderAddresses; ++address)
      for (int i = 0; i < kCapHoldersEach; ++i)
        threads.emplace_back([&, address] {
          const std::string from = velk::bench::beside_books::ReaderAddress(address);
          RawAnswer a;
          while (Clock::now() < end) {
            velk::net::Socket sock = velk::bench::AskAndReadNothing(
                from, session.requestPort(), session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body,
                BesideBooks::kWaitMs);
            std::this_thread::sleep_for(kUnreadMs);
            if (!sock.valid()) continue;
            wire::_ANSWER_HEADER head;
            if (sock.RecvAll(&head, sizeof head, 0) != velk::net::IoStatus::Ok) continue;
            ++(wire::ParseAnswerHeader(head).status >= 0 ? booksAnswered : booksRefused);
          }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the cap reached
    SaveOutcomes saves;
    for (int s = 0; s < kSavers; ++s)
      threads.emplace_back([&, s] {
        for (int n = s; Clock::now() < end; n += kSavers) SaveOnce(kSaverAddresses[s % 2], session, n, saves);
      });
    for (std::thread& t : threads) t.join();
    state.SetIterationTime(g_seconds);
    state.counters["saves"] = saves.asked;
    state.counters["saves_answered"] = static_cast<double>(saves.answered.size());
    state.counters["saves_refused_busy"] = saves.refusedBusy;
    state.counters["saves_closed_unanswered"] = saves.closedUnanswered;
    state.counters["saves_unsent"] = saves.unsent;
    state.counters["saves_other_failures"] = saves.otherFailures;
    state.counters["save_p50_ms"] = saves.answered.Median();
    state.counters["save_max_ms"] = saves.answered.Quantile(1.0);
    state.counters["books_answered"] = booksAnswered.load();
    state.counters["books_refused"] = booksRefused.load();
  }
}
BENCHMARK(BM_SavesAtTheCap)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  velk::bench::TakeOptions(
      argc, argv,
      {velk::bench::NumberOption("--seconds=", g_seconds, 1),
       velk::bench::NumberOption("--answers_held_mb=", g_answersHeldMb, 1), velk::bench::KestruneOption(g_kestrune)});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
