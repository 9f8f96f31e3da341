// A save, the year list and the current year's book from one address while other addresses
// ask for big books of a closed year, against the built `kestrune --headless` (a process of
// its own). The books: 40,000 vouchers in 2024 (bench_year_books.h: one cash line each, so
// that the year's cash book is 5.9 MiB), closed by a real year-end (99998 on a pinned clock
// in the bench's own test server) into 2025, then served by kestrune. 150 connections on
// each of 1, 2 or 3 addresses ask for the 2024 cash detail book (50585), as
// bench_beside_books.h runs it, for --seconds (10 by default); the client that saves sends a
// four-line sale of 2025 and asks the current year's cash book. The closed year is named by
// the header's data-set selector (and the body), or by the body alone with the current
// year's selector, as the finance client names it. The rows of one address then run the
// books again while another client reverses a voucher of 2024 every 3 s
// (bench_beside_books.h's third spell): the archive's voucher is marked in one commit over
// both files, with the readers shut.
//
// Printed: as bench_beside_books.h says. Goal: beside the books, the median save, year list
// and current year's book within 2x of the idle server's (save_p50_over_idle,
// list_p50_over_idle, book_p50_over_idle at most 2), and none slower than 1 s
// (busy_save_max_ms, busy_list_max_ms, busy_book_max_ms); beside the books and the
// reversals, the saves' p99 within 2x of the same without the reversals
// (reversing_save_p99_over_busy at most 2), and none slower than 1 s (reversing_save_max_ms
// at most 1000).
//
//   build/bench/bench_save_beside_closed_books
//   build/bench/bench_save_beside_closed_books --seconds=30 --kestrune=/tmp/kestrune.old
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_beside_books.h"
#include "bench/bench_books.h"
#include "bench/bench_floors.h"
#include "bench/bench_options.h"
#include "bench/bench_served_books.h"
#include "bench/bench_year_books.h"
#include "platform/clock/test_time.h"
#include "platform/text/field.h"
#include "server/testing/base_record_requests.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"
#include "wire/ledger_book_records.h"
#include "wire/requests.h"
#include "wire/settlement_records.h"
#include "wire/voucher_line.h"

namespace {

namespace wire = velk::wire;
using velk::testing::RawAnswer;
using velk::testing::ServerSession;

constexpr int kVouchers = 40000, kBooks = 150;
constexpr const char* kClosedYear = "2024";
constexpr const char* kSaveDate = "2025-01-01";
int g_seconds = 10;
std::string g_kestrune = velk::testing::KestruneBinary();

// The year of books, what a sale of goods needs (the stores, goods, goods costs and
// customers), and the year-end that closes it, sent as the finance client sends it on
// December 31.
class ClosedYearBooks {
 public:
  ClosedYearBooks() {
    using namespace velk::bench::year_books;
    using velk::clock::At;
    velk::testing::TestServer& server = year.server;
    {
      const auto lock = server.dba().LockDatabase();
      velk::store::Database& db = server.dba().current();
      db.Begin();
      db.Exec(
          "update SystemPara set IsAccEstablished=1,CurrentAccDate='2024-12-31',"
          "CurrentSystemTime='2024-12-31 08:00:00'");
      for (int s = 0; s < kStores; ++s)
        db.Exec("insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) values(1405,?,'库区','',1)",
                11 + s);
      for (int g = 0; g < kGoodsCount; ++g) {
        db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,40)", kFirstGoods + g);
        db.Exec("insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit) values(?,?,32,0,'','件')",
                kFirstGoods + g, "商品" + std::to_string(g));
      }
      // The records a reversal's lines name, found in the archive as a real year's are.
      for (int c = 0; c < kCustomers; ++c)
        db.Exec("insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId) values(?,?,32,0,0)",
                kFirstCustomer + c, "客户" + std::to_string(c));
      db.Commit();
    }
    velk::clock::PinClock(At(2024, 12, 31, 9));
    if (server.Login('5') != 1) Fail("no sign-in on December 31");
    velk::clock::PinClock(At(2025, 1, 1, 9));
    velk::testing::Body body(sizeof(wire::_NEXT_FIN_DAY_BODY));
    body.Int(VELK_FIELD(wire::_NEXT_FIN_DAY_BODY, MemberId), 999);
    const RawAnswer a =
        velk::testing::RawRequest(server.requestPort(), server.Header(wire::REQ_NEXT_FIN_DAY), body, 600 * 1000);
    if (!a.ok || a.status != 1) Fail("the year-end was refused: " + a.Message());
    velk::clock::SetClockForTesting({});
  }

  velk::bench::YearBooks year{kVouchers};

 private:
  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
  }
};

struct ServedClosedYear {
  ClosedYearBooks books;
  velk::bench::ServedBooks served{books.year.server, g_kestrune, velk::bench::SchemaFor(g_kestrune)};
};

std::vector<wire::VoucherLineFields> SaleLines(int n) {
  using namespace velk::bench::year_books;
  std::vector<wire::VoucherLineFields> lines = velk::bench::SaleOnAccount<wire::VoucherLineFields>(
      kFirstCustomer + n % kCustomers, kFirstGoods + n % kGoodsCount, 11 + n % kStores, wire::VFLAG_RECV);
  for (wire::VoucherLineFields& l : lines) {
    l.TabId = 1;
    l.ServiceDate = kSaveDate;
  }
  return lines;
}

std::vector<char> SaleBody(int n) { return wire::MakeVoucherBody(SaleLines(n)).value(); }

// The n-th reversal: a sale of 2025 whose first line reverses the n-th voucher of January
// 2024 (the books number a month's vouchers from 1).
std::vector<char> ReversalBody(int n) {
  std::vector<wire::VoucherLineFields> lines = SaleLines(n);
  char target[24];
  std::snprintf(target, sizeof target, "%s01%06d", kClosedYear, n + 1);
  lines[0].ReverseId = target;
  return wire::MakeVoucherBody(lines).value();
}

// The closed year's whole cash detail book: a line for every voucher.
std::vector<char> ClosedCashBookBody() {
  std::vector<char> body = velk::bench::LedgerBookBody(0, 0, wire::LEDGER_CASH, 0);
  using B = wire::_LEDGERBOOK_BODY;
  velk::text::FieldWriter(body).Text(offsetof(B, Year), sizeof(B::Year), kClosedYear);
  return body;
}

// Args: the selector, 1 when the header's data-set selector names the closed year, 0 when
// only the body does; the addresses asking the closed year's book.
void BM_SaveBesideClosedYearBooks(benchmark::State& state) {
  static ServedClosedYear year;
  const ServerSession session = year.served.SignedIn();
  const std::string selector = state.range(0) == 1 ? kClosedYear : "";
  const std::vector<char> closedBook = ClosedCashBookBody();
  const std::vector<char> ownBook = velk::bench::LedgerBookBody(0, 0, wire::LEDGER_CASH, 0);
  velk::bench::BesideBooks run{
      session,
      velk::bench::BesideBooks::TheBook(session.Header(wire::REQ_LEDGER_DETAIL_BOOK, closedBook.size(), selector),
                                        closedBook, session.requestPort()),
      SaleBody,
      session.Header(wire::REQ_LEDGER_DETAIL_BOOK, ownBook.size()),
      ownBook,
      static_cast<int>(state.range(1)),
      kBooks,
      g_seconds,
      state.range(1) == 1 ? ReversalBody : std::function<std::vector<char>(int)>{}};
  velk::bench::RunBesideBooks(state, run, "the closed year's cash book");
}
BENCHMARK(BM_SaveBesideClosedYearBooks)
    ->ArgNames({"selector", "addresses"})
    ->ArgsProduct({{1, 0}, {1, 2, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  velk::bench::TakeOptions(
      argc, argv, {velk::bench::NumberOption("--seconds=", g_seconds, 1), velk::bench::KestruneOption(g_kestrune)});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
