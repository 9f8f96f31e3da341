// A whole year of books on a pinned clock, over the request protocol: established on
// January 2, bills and vouchers in several months, every financial day advanced with the
// clock, twelve month-ends and the year-end, the server restarted on its data folder in
// July. The running balances' invariants hold before and after, and the closed year's
// archive answers what the books answered before.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "server/services/financial_sheet.h"
#include "server/services/tests/period_fixture.h"
#include "wire/status.h"
#include "wire/voucher_records.h"

namespace velk::testing {
namespace {

using namespace wire;
using server::SheetKey;

class WholeYearTest : public PeriodTest {
 protected:
  void Book(std::vector<VoucherLineFields> lines) {
    const RawAnswer a = SaveVoucher(lines);
    ASSERT_EQ(a.status, 0) << AccDate() << ": " << a.Message();
  }
  // The business of one financial day, if it has any.
  void DoBusinessOf(const std::string& day) {
    const LineParts none;
    if (day == "2024-02-10") {
      Book({WireLine(ACTION_DEBIT, LEDGER_CASH, kCash, 500),
            WireLine(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_OPERATING, 500)});
    } else if (day == "2024-03-15") {
      const std::string bill = MakeAndVerify(BT_PURCHASE, {Row(ACT_IN, kArea1, kGoods, 20, "160.00")}).at(0);
      Book({WireLine(ACTION_DEBIT, LEDGER_STOCK, kArea1, 160, {0, 0, kGoods, 20, 0, bill}),
            WireLine(ACTION_CREDIT, LEDGER_BANK, kBank, 160)});
    } else if (day == "2024-05-20") {
      Book({WireLine(ACTION_DEBIT, LEDGER_EXPENSE, SUBACC_BAD_DEBT, 45, {kHandler}),
            WireLine(ACTION_CREDIT, LEDGER_CASH, kCash, 45)});
    } else if (day == "2024-06-18") {
      const std::string bill = MakeAndVerify(BT_SALES, {Row(ACT_OUT, kArea1, kGoods, 8, "120.00")}).at(0);
      Book({WireLine(ACTION_DEBIT, LEDGER_CASH, kCash, 120),
            WireLine(ACTION_CREDIT, LEDGER_REVENUE, SUBACC_GOODS_SALES, 120),
            WireLine(ACTION_DEBIT, LEDGER_COST, SUBACC_GOODS_SALES, 60),
            WireLine(ACTION_CREDIT, LEDGER_STOCK, kArea1, 60, {0, 0, kGoods, 8, 0, bill})});
      juneVoucher_ = Text("select max(VoucherId) from Vouchers");
    } else if (day == "2024-09-09") {
      Book({WireLine(ACTION_DEBIT, LEDGER_PAYABLE, 0, 500, {0, kRelation}),
            WireLine(ACTION_CREDIT, LEDGER_BANK, kBank, 500)});
    } else if (day == "2024-11-11") {
      Book({WireLine(ACTION_DEBIT, LEDGER_BANK, kBank, 1000),
            WireLine(ACTION_CREDIT, LEDGER_RECEIVABLE, 0, 1000, {0, kRelation})});
    }
  }
  RawAnswer QueryVoucher(const std::string& dataSet, const std::string& id) {
    Body b(sizeof(_VOUCHER_QUERY_BODY));
    b.Text(VELK_FIELD(_VOUCHER_QUERY_BODY, VoucherId), id);
    return RequestIn(dataSet, REQ_VOUCHER_QUERY, b);
  }

  std::string juneVoucher_;
};

TEST_F(WholeYearTest, AYearRunsFromEstablishingThroughTwelveMonthEndsAndTheYearEnd) {
  EstablishStandardBooks("2024-01-02");
  while (AccDate() != "2024-12-31") {
    DoBusinessOf(AccDate());
    AdvanceDay();
    if (HasFatalFailure()) return;
    // Stopped and started on its data folder mid-year, as every real server is.
    if (AccDate() == "2024-07-01") server().Restart();
  }

  // December 31, before the year-end: the books hold together.
  SheetTable before;
  OnCurrent([&](store::Database& db) {
    EXPECT_EQ(CheckBooks(db, "2024-01-02"), std::vector<std::string>{});
    before = ReadSheet(db);
  });
  const RawAnswer juneBefore = QueryVoucher("", juneVoucher_);
  ASSERT_EQ(juneBefore.status, 4);
  // Eleven month-ends so far: the truck lost 11 x 90.00, the rent 11 x 100.00.
  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from FixedAssets"), "2610.0/25");
  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from DeferredExp"), "100.0/1");

  AdvanceDay();
  ASSERT_EQ(AccDate(), "2025-01-01");
  EXPECT_EQ(Text("select SumofMoney||'/'||PreciPeriod from FixedAssets"), "2520.0/24");
  EXPECT_EQ(Number("select count(*) from DeferredExp"), 0);  // fully amortised

  // The archive: every figure the books had before the December settlement, the books
  // still holding together with it, and the year's result in the profit of the year:
  // 620.00 of income against 105.00 of costs, 1080.00 of depreciation and 1200.00 of rent.
  std::map<std::string, std::pair<long long, std::int64_t>> archived;
  OnArchive("2024", [&](store::Database& db) {
    EXPECT_EQ(CheckBooks(db, "2024-01-02"), std::vector<std::string>{});
    const SheetTable after = ReadSheet(db);
    for (const auto& [key, row] : before) {
      if (key.second >= "2024-12-31") continue;
      const auto found = after.find(key);
      EXPECT_TRUE(found != after.end() && found->second == row) << Describe(key);
    }
    archived = LatestClosings(db);
  });
  EXPECT_EQ(archived[SheetKey{LEDGER_CURRENT_PROFIT}.IdString()].second, 176500);
  EXPECT_EQ(QueryVoucher("2024", juneVoucher_).body, juneBefore.body);

  // The new year opens with every balance of the old one, and nothing else.
  std::erase_if(archived, [](const auto& e) { return e.second.first == 0 && e.second.second == 0; });
  OnCurrent([&](store::Database& db) {
    EXPECT_EQ(LatestClosings(db), archived);
    EXPECT_EQ(CheckBooks(db, "2025-01-01"), std::vector<std::string>{});
  });
  EXPECT_EQ(InvtSheetAt("2025-01-01", kArea1, kGoods)[11], 13 + 20 - 8);
  EXPECT_EQ(Number("select count(*) from Vouchers"), 0);
}

}  // namespace
}  // namespace velk::testing
