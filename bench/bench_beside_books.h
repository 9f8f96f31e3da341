// A save and the year list from one address while another address asks for big books: the
// run the save-beside benches share. First, on the idle server, the client on 127.0.0.1 saves
// a sale (50501) and asks the year list (90241), one after the other, kIdleRounds times. Then
// `books` connections of the same user on 127.0.0.2 ask at once for the book (the header and
// body given) and read it, each asking again once answered, for `seconds`; meanwhile the
// client on 127.0.0.1 saves and asks the year list again every 100 ms.
//
// Printed: book_mb (one book's answer), books_answered and books_failed; the saves' and year
// lists' p50 and slowest in ms on the idle server (idle_save_p50_ms, ...) and beside the books
// (busy_save_p50_ms, ...), failed ones counted; save_p50_over_idle, save_max_over_idle and
// list_p50_over_idle. Header only: each bench is one program.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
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
  static constexpr int kWaitMs = 120 * 1000;

  const testing::ServerSession& session;
  wire::RequestHeaderFields bookHeader;
  std::vector<char> bookBody;
  std::function<std::vector<char>(int n)> sale;  // the n-th sale's body
  int books = 150;
  int seconds = 10;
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

}  // namespace beside_books

// One benchmark iteration each round of `state`; skipped with `what` named when the book
// itself is not answered.
inline void RunBesideBooks(benchmark::State& state, const BesideBooks& run, const std::string& what) {
  using Clock = std::chrono::steady_clock;
  using beside_books::Office;
  const testing::RawAnswer book =
      testing::RawRequest(run.session.requestPort(), run.bookHeader, run.bookBody, BesideBooks::kWaitMs);
  if (!book.ok || book.status < 0) {
    state.SkipWithError((what + " was not answered: " + book.Message()).c_str());
    return;
  }
  int n = 0;
  for (auto _ : state) {
    Office idle, busy;
    for (int i = 0; i < BesideBooks::kIdleRounds; ++i) {
      idle.SaveAndList(run, n++);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::atomic<int> answered{0}, failed{0};
    const auto end = Clock::now() + std::chrono::seconds(run.seconds);
    std::vector<std::thread> books;
    for (int i = 0; i < run.books; ++i)
      books.emplace_back([&] {
        testing::RawAnswer a;  // its memory read into again, as a client program's allocator gives it back
        while (Clock::now() < end) {
          testing::RawRequestFromInto(BesideBooks::kBooksAddress, run.session.requestPort(), run.bookHeader,
                                      run.bookBody, BesideBooks::kWaitMs, a);
          ++(a.ok && a.status >= 0 ? answered : failed);
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the books at work
    while (Clock::now() < end) {
      busy.SaveAndList(run, n++);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : books) t.join();
    state.SetIterationTime(run.seconds);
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
    state.counters["list_p50_over_idle"] = busy.lists.Median() / idle.lists.Median();
  }
}

}  // namespace velk::bench
