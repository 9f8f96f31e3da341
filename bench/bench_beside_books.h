// A save, the year list and a book of the current year from one address while other
// addresses keep the server busy: the run the save-beside benches share. First, on the idle
// server, the client on 127.0.0.1 saves a sale (50501), asks the year list (90241) and the
// book, one after the other, kIdleRounds times. Then `connections` connections of the same
// user on each of `addresses` other addresses (127.0.0.2, 127.0.0.3, ...) each ask what the
// run's `read` gives them (the big book again and again, or an office's books in turn),
// reading each answer and asking again at once, for `seconds`; meanwhile the client on
// 127.0.0.1 saves, asks the list and the book again every 100 ms, and, when the run names
// first looks, a small book (50585) never asked before after them. When the run names a
// reversal, a third spell of `seconds` follows, the readers and the saves as in the second,
// and a client on kReversalAddress reverses a closed year's voucher every kReversalEveryMs:
// a change over two files, for which the readers are shut.
//
// Printed: read_mb (the readers' first answer), book_mb, reads_answered and reads_failed
// (the other addresses' requests); for the save, the year list and the book, the p50, p99
// and slowest in ms on the idle server (idle_save_p50_ms, idle_list_max_ms,
// idle_book_p50_ms, ...) and beside the readers (busy_...), failed ones counted (a busy
// refusal among them; the books' own in ..._book_failed), the same of the first looks
// (idle_look_p50_ms, busy_look_max_ms, ...); and each one's p50 beside the readers over its
// idle p50 (save_p50_over_idle, list_p50_over_idle, book_p50_over_idle,
// look_p50_over_idle); with the server's process named, its highest and median resident
// size through the busy spell, sampled every 100 ms (busy_peak_rss_mb, busy_median_rss_mb).
// With a reversal, the third spell's (reversing_save_p50_ms, ...,
// reversing_reads_answered), reversals and reversals_failed, and
// reversing_save_p99_over_busy: the saves' p99 beside the reversals over the same without
// them. Header only: each bench is one program.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_served_books.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"

namespace velk::bench {

struct BesideBooks {
  static constexpr int kIdleRounds = 20;
  static constexpr const char* kReversalAddress = "127.0.0.200";  // the readers are on 127.0.0.2 on
  static constexpr int kReversalEveryMs = 3000;
  static constexpr int kWaitMs = 120 * 1000;
  // What a reader on an address other than 127.0.0.1 asks the n-th time, read into `into`.
  using Read = std::function<void(const std::string& from, int n, testing::RawAnswer& into)>;

  const testing::ServerSession& session;
  Read read;
  std::function<std::vector<char>(int n)> sale;  // the n-th sale's body
  wire::RequestHeaderFields bookHeader;          // the current year's book 127.0.0.1 asks
  std::vector<char> bookBody;
  int addresses = 1;
  int connections = 150;  // of each address
  int seconds = 10;
  // The n-th reversal's body (50501 reversing a closed year's voucher): each reverses
  // another. None: no spell with reversals.
  std::function<std::vector<char>(int n)> reversal = {};
  // The n-th first look's body (50585): a small book no request has asked before, so that its
  // size is not known when it comes. None: no first looks.
  std::function<std::vector<char>(int n)> firstLook = {};
  // The server's process, when its resident size through the busy spell is to be printed.
  pid_t serverPid = 0;

  // The big book the readers ask again and again.
  static Read TheBook(const wire::RequestHeaderFields& header, const std::vector<char>& body, std::uint16_t port) {
    return [header, body, port](const std::string& from, int, testing::RawAnswer& into) {
      testing::RawRequestFromInto(from, port, header, body, kWaitMs, into);
    };
  }
};

namespace beside_books {

// The reader addresses: 127.0.0.2 on.
inline std::string ReaderAddress(int i) { return "127.0.0." + std::to_string(2 + i); }

// The saves, year lists and books of the client on 127.0.0.1, and those that failed.
struct Office {
  Samples saves, lists, books, looks;
  int failed = 0, booksFailed = 0;

  void Round(const BesideBooks& run, int n, testing::RawAnswer& book) {
    const testing::ServerSession& session = run.session;
    const std::vector<char> sale = run.sale(n);
    testing::RawAnswer a;
    saves.Time([&] {
      testing::RawRequestInto(session.requestPort(), session.Header(wire::REQ_VOUCHER_SAVE, sale.size()), sale,
                              BesideBooks::kWaitMs, a);
    });
    Count(a);
    lists.Time([&] {
      a = testing::RawRequest(session.requestPort(), session.Header(wire::REQ_YEAR_LIST), {}, BesideBooks::kWaitMs);
    });
    Count(a);
    books.Time([&] {
      testing::RawRequestInto(session.requestPort(), run.bookHeader, run.bookBody, BesideBooks::kWaitMs, book);
    });
    Count(book);
    booksFailed += !book.ok || book.status < 0 ? 1 : 0;
    if (!run.firstLook) return;
    const std::vector<char> look = run.firstLook(n);
    looks.Time([&] {
      a = testing::RawRequest(session.requestPort(), session.Header(wire::REQ_LEDGER_DETAIL_BOOK, look.size()), look,
                              BesideBooks::kWaitMs);
    });
    Count(a);
  }
  void Count(const testing::RawAnswer& a) { failed += !a.ok || a.status < 0 ? 1 : 0; }
};

// One spell of `seconds` beside the readers: the office's rounds, the reads answered and
// failed, and the reversals made and refused when the spell reverses.
struct Spell {
  Office office;
  std::atomic<int> readsAnswered{0}, readsFailed{0}, reversals{0}, reversalsFailed{0};

  // n: the office's next sale, counted on; reversed: the run's reversals so far, counted on.
  void Run(const BesideBooks& run, int& n, int* reversed) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(run.seconds);
    std::vector<std::thread> clients;
    for (int address = 0; address < run.addresses; ++address)
      for (int i = 0; i < run.connections; ++i)
        clients.emplace_back([&, address, i] {
          testing::RawAnswer a;  // its memory read into again, as a client program's allocator gives it back
          for (int k = i; Clock::now() < end; k += run.connections) {
            run.read(ReaderAddress(address), k, a);
            ++(a.ok && a.status >= 0 ? readsAnswered : readsFailed);
          }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the readers at work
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
    testing::RawAnswer ownBook;
    while (Clock::now() < end) {
      office.Round(run, n++, ownBook);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : clients) t.join();
  }
};

inline void Print(benchmark::State& state, const std::string& prefix, const Office& office) {
  const auto put = [&](const char* what, const Samples& samples) {
    state.counters[prefix + "_" + what + "_p50_ms"] = samples.Median();
    state.counters[prefix + "_" + what + "_p99_ms"] = samples.Quantile(0.99);
    state.counters[prefix + "_" + what + "_max_ms"] = samples.Quantile(1.0);
  };
  put("save", office.saves);
  put("list", office.lists);
  put("book", office.books);
  if (!office.looks.empty()) put("look", office.looks);
  state.counters[prefix + "_book_failed"] = office.booksFailed;
  state.counters[prefix + "_saves"] = static_cast<double>(office.saves.size());
  state.counters[prefix + "_failed"] = office.failed;
}

inline void PrintRatio(benchmark::State& state, const char* what, const Samples& idle, const Samples& busy) {
  state.counters[std::string(what) + "_p50_over_idle"] = busy.Median() / idle.Median();
}

}  // namespace beside_books

// One benchmark iteration each round of `state`; skipped with `what` named when the book or
// the readers' first request is not answered.
inline void RunBesideBooks(benchmark::State& state, const BesideBooks& run, const std::string& what) {
  using namespace beside_books;
  const testing::RawAnswer book =
      testing::RawRequest(run.session.requestPort(), run.bookHeader, run.bookBody, BesideBooks::kWaitMs);
  testing::RawAnswer read;
  run.read(ReaderAddress(0), 0, read);
  for (const testing::RawAnswer* a : {&book, static_cast<const testing::RawAnswer*>(&read)})
    if (!a->ok || a->status < 0) {
      state.SkipWithError((what + " was not answered: " + a->Message()).c_str());
      return;
    }
  int n = 0;
  static int reversed = 0;  // the program's: each row reverses vouchers of its own
  for (auto _ : state) {
    Office idle;
    testing::RawAnswer ownBook;
    for (int i = 0; i < BesideBooks::kIdleRounds; ++i) {
      idle.Round(run, n++, ownBook);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Spell busy, reversing;
    std::optional<PeakSampler> rss;
    if (run.serverPid != 0) rss.emplace(run.serverPid);
    busy.Run(run, n, nullptr);
    if (rss) {
      state.counters["busy_peak_rss_mb"] = rss->Stop();
      state.counters["busy_median_rss_mb"] = rss->Median();
    }
    if (run.reversal) reversing.Run(run, n, &reversed);
    state.SetIterationTime(run.seconds);
    state.counters["read_mb"] = static_cast<double>(read.body.size()) / (1 << 20);
    state.counters["book_mb"] = static_cast<double>(book.body.size()) / (1 << 20);
    state.counters["reads_answered"] = busy.readsAnswered.load();
    state.counters["reads_failed"] = busy.readsFailed.load();
    Print(state, "idle", idle);
    Print(state, "busy", busy.office);
    PrintRatio(state, "save", idle.saves, busy.office.saves);
    PrintRatio(state, "list", idle.lists, busy.office.lists);
    PrintRatio(state, "book", idle.books, busy.office.books);
    if (run.firstLook) PrintRatio(state, "look", idle.looks, busy.office.looks);
    if (!run.reversal) continue;
    Print(state, "reversing", reversing.office);
    state.counters["reversing_reads_answered"] = reversing.readsAnswered.load();
    state.counters["reversing_reads_failed"] = reversing.readsFailed.load();
    state.counters["reversals"] = reversing.reversals.load();
    state.counters["reversals_failed"] = reversing.reversalsFailed.load();
    state.counters["reversing_save_p99_over_busy"] =
        reversing.office.saves.Quantile(0.99) / busy.office.saves.Quantile(0.99);
  }
}

}  // namespace velk::bench
