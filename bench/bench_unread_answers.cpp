// Answers nobody reads, against the built `kestrune --headless`: a year of 40,000 vouchers
// (bench_year_books.h) served as a process of its own. First kConnections connections of one
// signed-in user on 127.0.0.2 ask at once for the whole cash detail book (50584) and read it:
// an office behind one address whose people read every answer. Then as many ask for it and
// read nothing (a small receive buffer, so that the server holds most of each book) for the
// run, while a signed-in client on 127.0.0.1 asks the year list (90241) one request after
// another.
//
// Printed: cap_mb and share_mb (the answers held at once, and of them by one address; the
// server's default unless --answers_held_mb gives AnswersHeldMB), book_mb (one book's
// answer), idle_mb (the resident size before the books were asked), read_peak_mb (the highest
// resident size while the books were read) and read_refused (books refused for room while
// their readers read), rss_before_mb and peak_rss_mb (the highest resident size while nobody
// read, sampled every 100 ms, or the kernel's high-water mark when higher); margin_mb, what
// the server may hold beyond the answers it counts: the answer buffers it keeps for reuse
// (AnswerBuffers::kMostKept), a small answer's bytes for each connection (AnswerRoom::
// kSmallAnswer, counted over the cap), and for each query at work at once (as many as
// processors) its read connection's page cache (PageCacheMB) and one book (its body's old
// block while the body moves to a larger one); limit_mb = idle_mb + cap_mb + margin_mb, and
// peak_over_limit_mb and read_peak_over_limit_mb beside it; peak_over_warm_mb, what the
// unread books took beyond the server warm from the books read (peak_rss_mb - rss_before_mb,
// caches filled); the unread connections answered their book (unread_books) or refused for
// room (unread_refused), and the year lists asked, failed, their p50 and slowest in ms.
// Goal: peak_over_limit_mb and read_peak_over_limit_mb at most 0, peak_over_warm_mb at most
// cap_mb, read_refused 0, and no year list fails.
//
//   build/bench/bench_unread_answers                         # the default cap, 40 s
//   build/bench/bench_unread_answers --answers_held_mb=65536 # as good as no cap, to compare
//   build/bench/bench_unread_answers --seconds=20 --kestrune=/tmp/kestrune.old
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_options.h"
#include "bench/bench_served_books.h"
#include "bench/bench_unread.h"
#include "bench/bench_year_books.h"
#include "server/core/answer_buffers.h"
#include "server/core/answer_room.h"
#include "server/core/settings.h"
#include "server/testing/from_address.h"
#include "server/testing/server_session.h"
#include "wire/answer_header.h"
#include "wire/requests.h"

namespace {

namespace wire = velk::wire;
using Clock = std::chrono::steady_clock;
using velk::testing::RawAnswer;
using velk::testing::ServerSession;

constexpr int kVouchers = 40000, kConnections = 150;
constexpr const char* kUnreadAddress = "127.0.0.2";
int g_seconds = 40;
int g_answersHeldMb = static_cast<int>(velk::server::ServerSettings{}.maxAnswerBytesHeld >> 20);
bool g_capGiven = false;
std::string g_kestrune = velk::testing::KestruneBinary();

// The year, served by a kestrune process with the cap given on the command line.
class ServedYear {
 public:
  ServedYear() : served(year.server, g_kestrune, velk::bench::SchemaFor(g_kestrune)) {
    if (g_capGiven) velk::bench::ServeWithAnswersHeld(served.process, g_answersHeldMb);
  }
  velk::bench::YearBooks year{kVouchers};
  velk::bench::ServedBooks served;
};

// A connection from the unread address that has asked for the cash book; invalid when the
// server did not take it.
velk::net::Socket AskAndReadNothing(const ServerSession& s) {
  const std::vector<char> body = velk::bench::CashBookBody();
  return velk::bench::AskAndReadNothing(kUnreadAddress, s.requestPort(),
                                        s.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body);
}

// The status of the answer that has begun on the connection, or 0 when none has.
int StatusSoFar(velk::net::Socket& sock) {
  wire::_ANSWER_HEADER head;
  if (sock.RecvAll(&head, sizeof head, 0) != velk::net::IoStatus::Ok) return 0;
  return wire::ParseAnswerHeader(head).status;
}

// The same books asked by as many connections at once and read: the peak resident size of
// such a burst, and the books refused.
double PeakOfBooksRead(pid_t pid, const ServerSession& session, const std::vector<char>& body, int& refused) {
  velk::bench::PeakSampler sampler(pid);
  std::atomic<int> notServed{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < kConnections; ++i)
    readers.emplace_back([&] {
      const RawAnswer a =
          velk::testing::RawRequestFrom(kUnreadAddress, session.requestPort(),
                                        session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body, 120 * 1000);
      if (!a.ok || a.status < 0) ++notServed;
    });
  for (std::thread& t : readers) t.join();
  refused = notServed;
  return sampler.Stop();
}

// What the server may hold beyond the answers it counts, for books of the size (see the top).
double MarginMb(double bookMb) {
  constexpr double kMb = 1 << 20;
  const double kept = static_cast<double>(velk::server::AnswerBuffers::kMostKept) / kMb;
  const double small = (kConnections + 1) * static_cast<double>(velk::server::AnswerRoom::kSmallAnswer) / kMb;
  const double query = velk::server::ServerSettings{}.pageCacheMB + bookMb;
  return kept + small + std::max(1u, std::thread::hardware_concurrency()) * query;
}

void BM_UnreadAnswers(benchmark::State& state) {
  static ServedYear year;
  const pid_t pid = year.served.process.pid();
  const ServerSession session = year.served.SignedIn();
  const std::vector<char> body = velk::bench::CashBookBody();
  const RawAnswer book = velk::testing::RawRequest(
      session.requestPort(), session.Header(wire::REQ_LEDGER_DETAIL_BOOK, body.size()), body, 120 * 1000);
  if (!book.ok || book.status < 0) {
    state.SkipWithError(("the cash book was not answered: " + book.Message()).c_str());
    return;
  }
  for (auto _ : state) {
    const double idle = velk::bench::ResidentMb(pid, "VmRSS:");
    int readRefused = 0;
    const double readPeak = PeakOfBooksRead(pid, session, body, readRefused);
    const double before = velk::bench::ResidentMb(pid, "VmRSS:");
    velk::bench::PeakSampler sampler(pid);
    const auto end = Clock::now() + std::chrono::seconds(g_seconds);
    std::vector<velk::net::Socket> unread;
    for (int i = 0; i < kConnections; ++i) unread.push_back(AskAndReadNothing(session));
    velk::bench::Samples yearList;
    int failed = 0;
    while (Clock::now() < end) {
      RawAnswer a;
      yearList.Time([&] {
        a = velk::testing::RawRequest(session.requestPort(), session.Header(wire::REQ_YEAR_LIST), {}, 20 * 1000);
      });
      if (!a.ok || a.status < 0) ++failed;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double peak = std::max(sampler.Stop(), velk::bench::ResidentMb(pid, "VmHWM:"));
    int books = 0, refused = 0;
    for (velk::net::Socket& s : unread) {
      const int status = s.valid() ? StatusSoFar(s) : 0;
      books += status > 0 ? 1 : 0;
      refused += status < 0 ? 1 : 0;
    }
    unread.clear();
    state.SetIterationTime(g_seconds);
    const double bookMb = static_cast<double>(book.body.size()) / (1 << 20);
    const double limit = idle + g_answersHeldMb + MarginMb(bookMb);
    state.counters["cap_mb"] = g_answersHeldMb;
    state.counters["share_mb"] = g_answersHeldMb / 2.0;
    state.counters["book_mb"] = bookMb;
    state.counters["idle_mb"] = idle;
    state.counters["margin_mb"] = MarginMb(bookMb);
    state.counters["limit_mb"] = limit;
    state.counters["read_peak_mb"] = readPeak;
    state.counters["read_peak_over_limit_mb"] = readPeak - limit;
    state.counters["read_refused"] = readRefused;
    state.counters["rss_before_mb"] = before;
    state.counters["peak_rss_mb"] = peak;
    state.counters["peak_over_limit_mb"] = peak - limit;
    state.counters["peak_over_warm_mb"] = peak - before;
    state.counters["unread_books"] = books;
    state.counters["unread_refused"] = refused;
    state.counters["year_lists"] = static_cast<double>(yearList.size());
    state.counters["year_list_failed"] = failed;
    state.counters["year_list_p50_ms"] = yearList.Median();
    state.counters["year_list_max_ms"] = yearList.Quantile(1.0);
  }
}
BENCHMARK(BM_UnreadAnswers)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Takes --seconds=N, --answers_held_mb=N and --kestrune=PATH off the command line; the rest is
// Google Benchmark's.
void TakeOptions(int& argc, char** argv) {
  const auto takeCap = [](const std::string& text) {
    g_answersHeldMb = std::max(1, std::atoi(text.c_str()));
    g_capGiven = true;
  };
  velk::bench::TakeOptions(argc, argv,
                           {velk::bench::NumberOption("--seconds=", g_seconds, 1),
                            {"--answers_held_mb=", takeCap},
                            velk::bench::KestruneOption(g_kestrune)});
}

}  // namespace

int main(int argc, char** argv) {
  TakeOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
