// Many clients at once against the real core over loopback, each sending its next request as
// soon as the last is answered, a new connection each, as the client programs do, on a year
// of 10,000 vouchers (bench_year_books.h) with 5,000 business relations in the charge of 50
// members. Every client runs the same mix of 16 in turn (kMix): four voucher saves (50501, a
// four-line sale on account), the whole relation list (20243), two lists of a member's
// relations (20142), four customers' detail ledger books (50585), two balance sheets (50591)
// and three vouchers read back (50542). Run with 1, 4, 16 and 64 clients for a few seconds
// each: the latencies of every request (p50_ms, p99_ms) and the requests answered a second
// (rps). Goal for the closed loop: p99 within 250 ms with 64 clients (goal_p99_ms beside
// p99_ms, and their ratio: at most 1 meets it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_floors.h"
#include "bench/bench_year_books.h"
#include "wire/requests.h"
#include "wire/tree_records.h"
#include "wire/voucher_line.h"
#include "wire/voucher_records.h"

namespace {

namespace wire = velk::wire;
using velk::bench::YearBooks;
using velk::testing::RawAnswer;

constexpr int kVouchers = 10000, kRelations = 5000, kChargeMembers = 50;
constexpr int kFirstChargeMember = 10000101;
constexpr auto kRunTime = std::chrono::seconds(4);
constexpr const char* kSaveDate = "2024-12-31";
constexpr double kGoalP99Ms = 250;

// The year, 5,000 more relations with Chinese names, and what a sale needs to be saved on
// the last day of the year: the storage areas, goods costs and a signed-in session.
class MixedBooks {
 public:
  MixedBooks() : year(kVouchers) {
    velk::testing::TestServer& server = year.server;
    {
      const auto lock = server.dba().LockDatabase();
      velk::store::Database& db = server.dba().current();
      db.Begin();
      db.Exec("update SystemPara set CurrentAccDate=?", kSaveDate);
      for (int s = 0; s < velk::bench::year_books::kStores; ++s)
        db.Exec(
            "insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
            "values(1405,?,'库区','',1)",
            11 + s);
      for (int g = 0; g < velk::bench::year_books::kGoodsCount; ++g)
        db.Exec("insert into MovAvgCosts(InventoryId,MovAvgCost) values(?,40)",
                velk::bench::year_books::kFirstGoods + g);
      for (int m = 0; m < kChargeMembers; ++m)
        db.Exec(
            "insert into Members(MemberId,MemberName,Style,ParentId,WorkState,Flag) "
            "values(?,?,32,0,1,0)",
            kFirstChargeMember + m, "业务员" + std::to_string(m));
      static constexpr const char* kWords[] = {"华", "信", "达", "恒", "丰", "源", "盛", "鑫",
                                               "隆", "泰", "安", "和", "瑞", "祥", "兴", "通"};
      for (int r = 0; r < kRelations; ++r) {
        std::string name;
        for (int n = r, i = 0; i < 4; ++i, n /= 16) name += kWords[(n + i * 7) % 16];
        name += "商贸有限公司" + std::to_string(r);
        db.Exec(
            "insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId,"
            "CardId,Address,postcode,Remark,Flag) values(?,?,32,0,?,'','某市某路1号',"
            "'100000','',0)",
            21000001 + r, name, kFirstChargeMember + r % kChargeMembers);
      }
      db.Commit();
    }
    server.Login();  // the session timestamp carries the financial date
  }

  YearBooks year;
};

std::vector<char> SaleBody(int n) {
  using namespace velk::bench::year_books;
  std::vector<wire::VoucherLineFields> lines = velk::bench::SaleOnAccount<wire::VoucherLineFields>(
      kFirstCustomer + n % kCustomers, kFirstGoods + n % kGoodsCount, 11 + n % kStores, wire::VFLAG_RECV);
  for (wire::VoucherLineFields& l : lines) {
    l.TabId = 1;
    l.ServiceDate = kSaveDate;
  }
  return wire::MakeVoucherBody(lines).value();
}

std::vector<char> IdBody(int id) {
  std::vector<char> body(sizeof(wire::_ID_BODY), '\0');
  velk::text::FieldWriter(body).Int(0, sizeof(wire::_ID_BODY::Id), id);
  return body;
}

// One of the year's vouchers: the n-th month's serial n % 800 + 1.
std::vector<char> VoucherQueryBody(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "2024%02d%06d", n % 12 + 1, n % 800 + 1);
  std::vector<char> body(sizeof(wire::_VOUCHER_QUERY_BODY), '\0');
  velk::text::FieldWriter(body).Text(0, sizeof(wire::_VOUCHER_QUERY_BODY::VoucherId), id);
  return body;
}

using Request = RawAnswer (*)(velk::testing::TestServer& server, int n);

RawAnswer Save(velk::testing::TestServer& server, int n) { return server.Request(wire::REQ_VOUCHER_SAVE, SaleBody(n)); }
RawAnswer RelationList(velk::testing::TestServer& server, int) {
  return server.Request(wire::REQ_BSRL_DETAIL_LIST, {}, '4');
}
RawAnswer MembersRelations(velk::testing::TestServer& server, int n) {
  return server.Request(wire::REQ_BSRL_OF_CHARGE_LIST, IdBody(kFirstChargeMember + n % kChargeMembers), '4');
}
RawAnswer CustomerBook(velk::testing::TestServer& server, int n) {
  using namespace velk::bench::year_books;
  return server.Request(wire::REQ_LEDGER_DETAIL_BOOK,
                        velk::bench::LedgerBookBody(2, kFirstCustomer + n % kCustomers, wire::LEDGER_RECEIVABLE, 0));
}
RawAnswer BalanceSheet(velk::testing::TestServer& server, int) {
  return server.Request(wire::REQ_BALANCE_SHEET, velk::bench::BalanceSheetBody("2024-06-30"));
}
RawAnswer VoucherQuery(velk::testing::TestServer& server, int n) {
  return server.Request(wire::REQ_VOUCHER_QUERY, VoucherQueryBody(n));
}

constexpr Request kMix[16] = {
    Save, RelationList,     CustomerBook, BalanceSheet,  //
    Save, MembersRelations, CustomerBook, VoucherQuery,  //
    Save, CustomerBook,     BalanceSheet, VoucherQuery,  //
    Save, MembersRelations, CustomerBook, VoucherQuery,  //
};

void BM_MixedClients(benchmark::State& state) {
  static MixedBooks books;
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::mutex mutex;
    velk::bench::Samples latencies;
    std::atomic<int> failures{0};
    const auto end = std::chrono::steady_clock::now() + kRunTime;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        velk::bench::Samples mine;
        for (int n = c; std::chrono::steady_clock::now() < end; ++n) {
          RawAnswer a;
          mine.Time([&] { a = kMix[n % 16](books.year.server, n); });
          if (!a.ok || a.status < 0) ++failures;
        }
        std::lock_guard<std::mutex> lock(mutex);
        latencies.Merge(mine);
      });
    }
    for (std::thread& t : threads) t.join();
    state.SetIterationTime(std::chrono::duration<double>(kRunTime).count());
    if (failures > 0) state.SkipWithError((std::to_string(failures) + " requests failed").c_str());
    state.counters["p50_ms"] = latencies.Median();
    state.counters["p99_ms"] = latencies.Quantile(0.99);
    state.counters["goal_p99_ms"] = kGoalP99Ms;
    state.counters["p99_over_goal"] = latencies.Quantile(0.99) / kGoalP99Ms;
    state.counters["rps"] = static_cast<double>(latencies.size()) / std::chrono::duration<double>(kRunTime).count();
  }
}
BENCHMARK(BM_MixedClients)
    ->ArgName("clients")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
