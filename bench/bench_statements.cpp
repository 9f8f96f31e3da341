// The balance sheet (50591) and the detail ledger book (50585) over loopback against the real
// core, on a year of 1,000 and of 10,000 vouchers with the same accounts: 200 customers, each
// with its own receivable, sales income and sales cost keys, 20 goods in two stores, cash.
// The balance sheet at mid-year reads every key of the chart; the detail book shows one
// watched customer's receivables, 24 lines in either year.
//
// Goal: the time of either request grows with the accounts and the lines it shows, not with
// the vouchers in the year: the two sizes should take about the same time per request.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <vector>

#include "bench/bench_books.h"
#include "platform/text/field.h"
#include "server/services/posting_engine.h"
#include "server/testing/test_server.h"
#include "wire/codes.h"
#include "wire/ledger_book_records.h"
#include "wire/requests.h"
#include "wire/statement_records.h"

namespace {

using velk::bench::DayOf2024;
using velk::bench::PostVoucher;
using velk::server::PostingLine;
using velk::testing::TestServer;
namespace wire = velk::wire;

constexpr int kCustomers = 200, kGoodsCount = 20, kStores = 2;
constexpr int kFirstCustomer = 20000001, kWatched = 29999999, kFirstGoods = 30000001;
constexpr int kWatchedLines = 24;  // two a month

// A sale on account to the customer: its goods and store follow the customer, so the keys
// are the same however many sales the year holds.
std::vector<PostingLine> Sale(int customer) {
  return velk::bench::SaleOnAccount<PostingLine>(customer, kFirstGoods + customer % kGoodsCount,
                                                 11 + customer % kStores, 0);
}

// A test server whose year holds the openings and `vouchers` sales spread over the year,
// posted through the engine in one transaction, and the watched customer's sales.
class Books {
 public:
  explicit Books(int vouchers) {
    std::lock_guard<std::mutex> lock(server.dba().m_csDatabase);
    velk::store::Database& db = server.dba().current();
    db.Begin();
    db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
    Opening(db, wire::LEDGER_CASH, 1, 0, 1000000.00);
    Opening(db, wire::LEDGER_PAID_IN_CAPITAL, 0, 0, -1000000.00 - 40000.00 * kGoodsCount * kStores);
    for (int g = 0; g < kGoodsCount; ++g)
      for (int s = 0; s < kStores; ++s) Opening(db, wire::LEDGER_STOCK, 11 + s, kFirstGoods + g, 40000.00);
    const velk::clock::DateTime now{2024, 12, 31, 9, 0, 0};
    int serial = 0;
    for (int n = 0; n < vouchers; ++n)
      PostVoucher(db, now, DayOf2024(1 + n * 360 / vouchers), ++serial,
                  Sale(kFirstCustomer + n % kCustomers));
    for (int n = 0; n < kWatchedLines; ++n)
      PostVoucher(db, now, DayOf2024(5 + n * 15), ++serial, Sale(kWatched));
    db.Commit();
  }

  TestServer server;

 private:
  static void Opening(velk::store::Database& db, int ledger, int sub, int goods, double money) {
    db.Exec("insert into FinancialSheet(CountDate,LedgerId,SubId,InventoryId,OpenAmount,OpenSum,"
            "CloseAmount,CloseSum,IdString) values('2024-01-01',?,?,?,?,?,?,?,?)",
            ledger, sub, goods, goods ? 1000 : 0, money, goods ? 1000 : 0, money,
            wire::FinancialSheetKey(ledger, sub, 0, 0, goods));
  }
};

std::vector<char> BalanceSheetBody() {
  using B = wire::_BALANCE_SHEET_BODY;
  std::vector<char> body(sizeof(B), '\0');
  velk::text::FieldWriter w(body);
  w.Text(offsetof(B, Year), sizeof(B::Year), "CUR");
  w.Text(offsetof(B, Date), sizeof(B::Date), "2024-06-30");
  return body;
}

std::vector<char> WatchedDetailBody() {
  using B = wire::_LEDGERBOOK_BODY;
  std::vector<char> body(sizeof(B), '\0');
  velk::text::FieldWriter w(body);
  w.Text(offsetof(B, Year), sizeof(B::Year), "CUR");
  w.Int(offsetof(B, Id), sizeof(B::Id), kWatched);
  w.Int(offsetof(B, Style), sizeof(B::Style), wire::STYLE_LEAF_MIN);
  w.Int(offsetof(B, Kind), sizeof(B::Kind), 2);
  w.Int(offsetof(B, LedgerId), sizeof(B::LedgerId), wire::LEDGER_RECEIVABLE);
  return body;
}

// Runs the request over and over; `records` is what one answer must hold.
void RunRequest(benchmark::State& state, int requestNo, const std::vector<char>& body,
                int records) {
  Books& books = velk::bench::BooksWith<Books>(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const velk::testing::RawAnswer a = books.server.Request(requestNo, body);
    if (!a.ok || a.status != records) {
      state.SkipWithError(("unexpected answer " + std::to_string(a.status)).c_str());
      break;
    }
  }
  state.counters["records"] = records;
}

void BM_BalanceSheet(benchmark::State& state) {
  // Every ledger of the chart but 6001 and 6401, and the eight sales parts.
  const int ledgers = 22;
  RunRequest(state, wire::REQ_BALANCE_SHEET, BalanceSheetBody(), ledgers + 8);
}

void BM_LedgerDetailBook(benchmark::State& state) {
  RunRequest(state, wire::REQ_LEDGER_DETAIL_BOOK, WatchedDetailBody(), kWatchedLines + 1);
}

// Both requests on both sizes of year, timed alike.
void OnBothYears(benchmark::internal::Benchmark* b) {
  b->Arg(1000)
      ->Arg(10000)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BalanceSheet)->Apply(OnBothYears);
BENCHMARK(BM_LedgerDetailBook)->Apply(OnBothYears);

}  // namespace

BENCHMARK_MAIN();
