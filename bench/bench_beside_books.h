// A save and the year list from one address while another address asks for big books: the
// run the save-beside benches share. First, on the idle server, the client on 127.0.0.1 saves
// a sale (50501) and asks the year list (90241), one after the other, kIdleRounds times. Then
// `books` connections of the same user on 127.0.0.2 ask at once for the book (the header and
// body given) and read it, each asking again once answered, for `seconds`; meanwhile the
// client on 127.0.0.1 saves and asks the year list again every 100 ms. When the run names a
// reversal, a third spell of `seconds` follows, the books and the saves as in the second, and
// a client on 127.0.0.3 reverses a closed year's voucher every kReversalEveryMs: a change
// over two files, for which the readers are shut.
//
// Printed: book_mb (one book's answer), books_answered and books_failed; the saves' and year
// lists' p50, p99 and slowest in ms on the idle server (idle_save_p50_ms, ...) and beside the
// books (busy_save_p50_ms, ...), failed ones counted; save_p50_over_idle,
// save_max_over_idle and list_p50_over_idle. With a reversal, the third spell's
// (reversing_save_p50_ms, ..., reversing_books_answered), reversals and reversals_failed,
// and reversing_save_p99_over_busy: the saves' p99 beside the reversals over the same
// without them. Header only: each bench is one program.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"

namespace velk::bench {

struct BesideBooks {
  static constexpr int kIdleRounds = 20;
  static constexpr const char* kBooksAddress = "127.0.0.2";  // the client that saves is on 127.0.0.1
  static constexpr const char* kReversalAddress = "127.0.0.3";
  static constexpr int kReversalEveryMs = 3000;
  static constexpr int kWaitMs = 120 * 1000;

  const testing::ServerSession& session;
  wire::RequestHeaderFields bookHeader;
  std::vector<char> bookBody;
  std::function<std::vector<char>(int n)> sale;  // the n-th sale's body
  int books = 150;
  int seconds = 10;
  // The n-th reversal's body (50501 reversing a closed year's voucher): each reverses
  // another. None: no spell with reversals.
  std::function<std::vector<char>(int n)> reversal = {};
};

namespace beside_books {

// The saves and year lists of the client on 127.0.0.1, and those that failed.
struct Office {
  Samples saves, lists;
  int failed = 0;

  void SaveAndList(const BesideBooks& run, int n) {
    const testing::ServerSession& session = run.session;
    const std::vector<char> sale = run.sale(n);
    testing::RawAnswer a;
    saves.Time([&] {
      testing::RawRequestInto(session.requestPort(), session.Header(wire::REQ_VOUCHER_SAVE, sale.size()), sale,
                              BesideBooks::kWaitMs, a);
    });
    failed += !a.ok || a.status < 0 ? 1 : 0;
    lists.Time([&] {
      a = testing::RawRequest(session.requestPort(), session.Header(wire::REQ_YEAR_LIST), {}, BesideBooks::kWaitMs);
    });
    failed += !a.ok || a.status < 0 ? 1 : 0;
  }
};

// One spell of `seconds` beside the books: the office's saves and lists, the books answered
// and failed, and the reversals made and refused when the spell reverses.
struct Spell {
  Office office;
  std::atomic<int> booksAnswered{0}, booksFailed{0}, reversals{0}, reversalsFailed{0};

  // n: the office's next sale, counted on; reversed: the run's reversals so far, counted on.
  void Run(const BesideBooks& run, int& n, int* reversed) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(run.seconds);
    std::vector<std::thread> clients;
    for (int i = 0; i < run.books; ++i)
      clients.emplace_back([&] {
        testing::RawAnswer a;  // its memory read into again, as a client program's allocator gives it back
        while (Clock::now() < end) {
          testing::RawRequestFromInto(BesideBooks::kBooksAddress, run.session.requestPort(), run.bookHeader,
                                      run.bookBody, BesideBooks::kWaitMs, a);
          ++(a.ok && a.status >= 0 ? booksAnswered : booksFailed);
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the books at work
    if (reversed)
      clients.emplace_back([&, reversed] {
        for (auto next = Clock::now(); next < end; next += std::chrono::milliseconds(BesideBooks::kReversalEveryMs)) {
          std::this_thread::sleep_until(next);
          const std::vector<char> body = run.reversal((*reversed)++);
          const testing::RawAnswer a = testing::RawRequestFrom(BesideBooks::kReversalAddress, run.session.requestPort(),
                                                               run.session.Header(wire::REQ_VOUCHER_SAVE, body.size()),
                                                               body, BesideBooks::kWaitMs);
          if (a.ok && a.status >= 0)
            ++reversals;
          else if (reversalsFailed++ == 0)
            std::fprintf(stderr, "a reversal failed: %s\n", a.ok ? a.Message().c_str() : "no answer");
        }
      });
    while (Clock::now() < end) {
      office.SaveAndList(run, n++);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : clients) t.join();
  }
};

}  // namespace beside_books

// One benchmark iteration each round of `state`; skipped with `what` named when the book
// itself is not answered.
inline void RunBesideBooks(benchmark::State& state, const BesideBooks& run, const std::string& what) {
  using beside_books::Office;
  using beside_books::Spell;
  const testing::RawAnswer book =
      testing::RawRequest(run.session.requestPort(), run.bookHeader, run.bookBody, BesideBooks::kWaitMs);
  if (!book.ok || book.status < 0) {
    state.SkipWithError((what + " was not answered: " + book.Message()).c_str());
    return;
  }
  int n = 0;
  static int reversed = 0;  // the program's: each row reverses vouchers of its own
  for (auto _ : state) {
    Office idle;
    for (int i = 0; i < BesideBooks::kIdleRounds; ++i) {
      idle.SaveAndList(run, n++);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Spell busy, reversing;
    busy.Run(run, n, nullptr);
    if (run.reversal) reversing.Run(run, n, &reversed);
    state.SetIterationTime(run.seconds);
    state.counters["book_mb"] = static_cast<double>(book.body.size()) / (1 << 20);
    const auto print = [&](const std::string& prefix, const Office& office) {
      state.counters[prefix + "_save_p50_ms"] = office.saves.Median();
      state.counters[prefix + "_save_p99_ms"] = office.saves.Quantile(0.99);
      state.counters[prefix + "_save_max_ms"] = office.saves.Quantile(1.0);
      state.counters[prefix + "_list_p50_ms"] = office.lists.Median();
      state.counters[prefix + "_list_p99_ms"] = office.lists.Quantile(0.99);
      state.counters[prefix + "_list_max_ms"] = office.lists.Quantile(1.0);
      state.counters[prefix + "_saves"] = static_cast<double>(office.saves.size());
      state.counters[prefix + "_failed"] = office.failed;
    };
    print("idle", idle);
    print("busy", busy.office);
    state.counters["books_answered"] = busy.booksAnswered.load();
    state.counters["books_failed"] = busy.booksFailed.load();
    state.counters["save_p50_over_idle"] = busy.office.saves.Median() / idle.saves.Median();
    state.counters["save_max_over_idle"] = busy.office.saves.Quantile(1.0) / idle.saves.Quantile(1.0);
    state.counters["list_p50_over_idle"] = busy.office.lists.Median() / idle.lists.Median();
    if (!run.reversal) continue;
    print("reversing", reversing.office);
    state.counters["reversing_books_answered"] = reversing.booksAnswered.load();
    state.counters["reversing_books_failed"] = reversing.booksFailed.load();
    state.counters["reversals"] = reversing.reversals.load();
    state.counters["reversals_failed"] = reversing.reversalsFailed.load();
    state.counters["reversing_save_p99_over_busy"] =
        reversing.office.saves.Quantile(0.99) / busy.office.saves.Quantile(0.99);
  }
}

}  // namespace velk::bench
