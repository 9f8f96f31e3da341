// Saving a four-line voucher (request 50501) over loopback against the real core: the
// whole road of one voucher, with its number, the posting of every line into the running
// balances, a receivable memo item and the moving-average cost, and the durable commit
// (rollback journal, synchronous=FULL) of the test server's database on disk.
//
// The voucher is a sale on account with its cost: debit receivables (a new memo item),
// credit sales revenue, debit the cost of sales, credit the goods in stock. Customers and
// goods vary from voucher to voucher.
//
// Run on an empty year and on a year that already holds 10,000 vouchers spread over eleven
// months: the cost of a voucher must not grow with the vouchers already posted. Goal: median
// below 2 ms per voucher; the counter median_ms is the median over every voucher saved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "server/services/posting_engine.h"
#include "server/testing/test_server.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/voucher_line.h"

namespace {

using velk::testing::TestServer;
using velk::wire::VoucherLineFields;

constexpr int kCustomers = 50, kGoodsCount = 200, kAreas = 3;
constexpr const char* kBenchDate = "2024-12-01";

VoucherLineFields Line(int action, int ledger, int sub, double money, int relation, int goods,
                       int amount, int flag) {
  VoucherLineFields l;
  l.TabId = 1;
  l.ServiceDate = kBenchDate;
  l.Descript = "销售商品";
  l.LedgerId = ledger;
  l.SubId = sub;
  l.BsRelationId = relation;
  l.InventoryId = goods;
  l.ActionType = action;
  l.Amount = amount;
  l.SumofMoney = money;
  l.Flag = flag;
  return l;
}

// The n-th sale: its customer, goods and storage area follow n.
std::vector<VoucherLineFields> Sale(int n) {
  using namespace velk::wire;
  const int customer = 20000001 + n % kCustomers;
  const int goods = 30000001 + (n * 7) % kGoodsCount;
  const int area = 11 + n % kAreas;
  std::vector<VoucherLineFields> lines = {
      Line(ACTION_DEBIT, LEDGER_RECEIVABLE, 0, 117.00, customer, 0, 0, VFLAG_RECV),
      Line(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_GOODS_SALES, 117.00, customer, goods, 2, 0),
      Line(ACTION_DEBIT, LEDGER_COST, SUBACC_GOODS_SALES, 80.00, customer, goods, 2, 0),
      Line(ACTION_CREDIT, LEDGER_STOCK, area, 80.00, 0, goods, 2, 0)};
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].LineId = static_cast<int>(i) + 1;
  return lines;
}

// A test server whose year already holds `vouchers` sales, posted through the engine in
// one transaction (as many requests would have), spread over January to November, with
// goods in stock to sell; the financial date is December 1.
class Books {
 public:
  explicit Books(int vouchers) {
    std::lock_guard<std::mutex> lock(server.dba().m_csDatabase);
    velk::store::Database& db = server.dba().current();
    db.Begin();
    db.Exec("update SystemPara set CurrentAccDate=?", kBenchDate);
    db.Exec("insert into Years(TheYear,IsCurrent) values('2024',1)");
    for (int g = 0; g < kGoodsCount; ++g) {
      db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,40)", 30000001 + g);
      for (int a = 0; a < kAreas; ++a) {
        db.Exec("insert into FinancialSheet(CountDate,LedgerId,SubId,InventoryId,OpenAmount,"
                "OpenSum,CloseAmount,CloseSum,IdString) values('2024-01-01',1405,?,?,100000,"
                "4000000,100000,4000000,?)",
                11 + a, 30000001 + g,
                velk::wire::FinancialSheetKey(1405, 11 + a, 0, 0, 30000001 + g));
      }
    }
    const velk::clock::DateTime now{2024, 12, 1, 9, 0, 0};
    for (int n = 0; n < vouchers; ++n) Post(db, now, n, vouchers);
    db.Commit();
  }

  TestServer server;

 private:
  static void Post(velk::store::Database& db, const velk::clock::DateTime& now, int n, int total) {
    const int day = 1 + n * 330 / std::max(total, 1);  // day of the year, January to November
    velk::clock::DateTime date;
    velk::clock::MakeDate(2024, 1, 1, date);
    const std::string accDate = velk::clock::FormatDate(velk::clock::AddDays(date, day));
    char serial[8];
    std::snprintf(serial, sizeof serial, "%06d", n + 1);
    const std::string voucherId = accDate.substr(0, 4) + accDate.substr(5, 2) + serial;
    for (const VoucherLineFields& w : Sale(n)) {
      velk::server::PostingLine p;
      p.AccDate = accDate;
      p.VoucherId = voucherId;
      p.TabId = w.TabId;
      p.LineId = w.LineId;
      p.ServiceDate = accDate;
      p.Descript = w.Descript;
      p.LedgerId = w.LedgerId;
      p.SubId = w.SubId;
      p.BsRelationId = w.BsRelationId;
      p.InventoryId = w.InventoryId;
      p.ActionType = w.ActionType;
      p.Amount = w.Amount;
      p.SumofMoney = w.SumofMoney;
      p.Flag = w.Flag;
      std::string message;
      velk::server::PostVoucherLines(db, now, p, message);
    }
  }
};

Books& BooksWith(int vouchers) {
  static std::map<int, std::unique_ptr<Books>> books;
  auto& b = books[vouchers];
  if (!b) {
    b = std::make_unique<Books>(vouchers);
    b->server.Login();  // the session timestamp carries the financial date
  }
  return *b;
}

void BM_VoucherSave(benchmark::State& state) {
  Books& books = BooksWith(static_cast<int>(state.range(0)));
  std::vector<double> millis;
  int n = 0;
  for (auto _ : state) {
    const std::vector<char> body = velk::wire::MakeVoucherBody(Sale(n++));
    const auto start = std::chrono::steady_clock::now();
    const velk::testing::RawAnswer a = books.server.Request(velk::wire::REQ_VOUCHER_SAVE, body);
    millis.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!a.ok || a.status != 0) {
      state.SkipWithError(("voucher refused: " + a.Message()).c_str());
      break;
    }
  }
  if (millis.empty()) return;
  std::sort(millis.begin(), millis.end());
  state.counters["median_ms"] = millis[millis.size() / 2];
  state.counters["p90_ms"] = millis[millis.size() * 9 / 10];
}
BENCHMARK(BM_VoucherSave)
    ->ArgName("vouchers_in_year")
    ->Arg(0)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
