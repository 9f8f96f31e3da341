// Fixed assets through real month-ends on a restarted server: the salvage value is one
// unit's, as the register's column "单个残值" shows it, the opening balances store it and the
// posting engine starts a bought holding with it; a holding is depreciated down to its units
// times that salvage, never below and never up to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/services/tests/period_fixture.h"
#include "wire/account_records.h"
#include "wire/status.h"

namespace velk::testing {
namespace {

using namespace wire;

// Fixed assets of the member kHandler, each its own sub-account under 1601.
constexpr int kLathe = 24400011;      // 10 units at 12,000.00, its salvage left as opened
constexpr int kDesks = 24400012;      // 10 units at 12,000.00, salvage set below the value
constexpr int kPress = 24400013;      // 1 unit at 12,000.00, salvage set above the value
constexpr int kShelves = 24400014;    // 3 units at 100.00: a unit value of 33.33
constexpr int kForklift = 24400015;   // bought through a voucher, its salvage left as bought
constexpr int kComputers = 24400016;  // bought through a voucher, salvage set below the value
constexpr int kVan = 24400017;        // bought under the earlier engine: salvage = the whole value
constexpr int kTools = 24400018;      // bought through a voucher without a count of units: one lot

class DepreciationTest : public PeriodTest {
 protected:
  void SetUp() override {
    for (const auto& [sub, name] : std::vector<std::pair<int, const char*>>{{kLathe, "车床"},
                                                                            {kDesks, "办公桌"},
                                                                            {kPress, "冲床"},
                                                                            {kShelves, "货架"},
                                                                            {kForklift, "叉车"},
                                                                            {kComputers, "电脑"},
                                                                            {kVan, "面包车"},
                                                                            {kTools, "工具"}})
      AddSubAccount(LEDGER_FIXED_ASSET, sub, name);
    // As the opening client stores a fixed asset: the salvage is the unit value, value /
    // quantity rounded to cents; no periods yet.
    AddOpenings({
        {LEDGER_CASH, kCash, 0, 0, 0, "30000.00"},
        {LEDGER_FIXED_ASSET, kLathe, kHandler, 0, 0, "12000.00", 10, 0, "1200.00"},
        {LEDGER_FIXED_ASSET, kDesks, kHandler, 0, 0, "12000.00", 10, 0, "1200.00"},
        {LEDGER_FIXED_ASSET, kPress, kHandler, 0, 0, "12000.00", 1, 0, "12000.00"},
        {LEDGER_FIXED_ASSET, kShelves, kHandler, 0, 0, "100.00", 3, 0, "33.33"},
        {LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "66100.00"},
    });
    const RawAnswer established = Establish("2024-01-02");
    ASSERT_EQ(established.status, 0) << established.Message();
    SetDates("2024-01-05", At(2024, 1, 5, 9));  // bought after the opening day
    Buy(kForklift, 4, 8000.00);
    Buy(kComputers, 2, 9000.00);
    Buy(kVan, 4, 8000.00);
    Buy(kTools, 0, 600.00);
    Sql("update FixedAssets set SalvageValue=SumofMoney where SubId=?", kVan);
  }

  // A fixed-asset voucher of the asset dialog: the holding debited with its units, cash paid.
  void Buy(int sub, int units, double money) {
    const RawAnswer a = SaveVoucher({WireLine(ACTION_DEBIT, LEDGER_FIXED_ASSET, sub, money,
                                              {.member = kHandler, .amount = units, .flag = VFLAG_ASSET}),
                                     WireLine(ACTION_CREDIT, LEDGER_CASH, kCash, money)});
    ASSERT_EQ(a.status, 0) << a.Message();
  }
  // A cell of the register saved (50112): the row's salvage and periods as the register sends them.
  void SetInRegister(int sub, const char* salvage, int periods) {
    using A = _ASSET_UPDATE_BODY;
    const RawAnswer a = server().Request(REQ_ASSET_UPDATE, Body(sizeof(A))
                                                               .Int(VELK_FIELD(A, SubId), sub)
                                                               .Int(VELK_FIELD(A, MemberId), kHandler)
                                                               .Text(VELK_FIELD(A, SalvageValue), salvage)
                                                               .Int(VELK_FIELD(A, PreciPeriod), periods));
    ASSERT_EQ(a.status, 0) << a.Message();
  }
  // One holding's value, units, salvage per unit and periods left.
  std::string Holding(int sub) {
    return Text(
        "select printf('%.2f',SumofMoney)||' '||Amount||' x '||printf('%.2f',SalvageValue)||' /'||PreciPeriod "
        "from FixedAssets where SubId=? and MemberId=?",
        sub, kHandler);
  }
  std::string DepreciationOn(const std::string& day) {
    return Text(
        "select group_concat(SubId||':'||printf('%.2f',SumofMoney),' ') from (select * from Vouchers "
        "where Descript='固定资产自动折旧' and LedgerId=? and AccDate=? order by SubId)",
        LEDGER_FIXED_ASSET, day);
  }
};

// A bought holding starts with its unit value as its salvage (it started with its whole
// value, so that a holding of several units read per unit could never be depreciated); one
// bought without a count of units is one lot, its salvage the whole value.
TEST_F(DepreciationTest, AHoldingBoughtThroughAVoucherStartsWithItsUnitValueAsItsSalvage) {
  EXPECT_EQ(Holding(kForklift), "8000.00 4 x 2000.00 /0");
  EXPECT_EQ(Holding(kComputers), "9000.00 2 x 4500.00 /0");
  EXPECT_EQ(Holding(kTools), "600.00 0 x 600.00 /0");
}

// Periods set in the register, each holding's salvage as the case names it, then month-ends
// on a restarted server: only the holdings above their units' salvage book depreciation,
// down to it and never below; one at, below the rounding of, or under its salvage books
// nothing and keeps its periods. A 10-unit holding whose salvage was left as opened lost
// 1,080.00 a month (its salvage read as the whole holding's); one whose salvage is above its
// value was raised by -800.00 a month; one bought under the earlier engine keeps its value.
TEST_F(DepreciationTest, AMonthEndDepreciatesAHoldingDownToItsUnitsTimesTheSalvageOfOneUnit) {
  SetInRegister(kLathe, "1200.00", 10);    // salvage unchanged: equal to the value
  SetInRegister(kDesks, "200.00", 10);     // below: 10 x 200.00 kept, 1,000.00 a month
  SetInRegister(kPress, "20000.00", 10);   // above the value
  SetInRegister(kShelves, "33.33", 5);     // 3 x 33.33 is a cent below the value: the rounding
  SetInRegister(kForklift, "2000.00", 4);  // bought, salvage unchanged
  SetInRegister(kComputers, "500.00", 4);  // bought, 2 x 500.00 kept, 2,000.00 a month
  SetInRegister(kVan, "8000.00", 6);       // the earlier engine's salvage, shown and kept
  SetInRegister(kTools, "600.00", 3);      // one lot, its salvage unchanged

  MonthEndAfterARestart("2024-01-31");
  EXPECT_EQ(DepreciationOn("2024-01-31"),
            std::to_string(kDesks) + ":1000.00 " + std::to_string(kComputers) + ":2000.00");
  EXPECT_EQ(Holding(kLathe), "12000.00 10 x 1200.00 /10");
  EXPECT_EQ(Holding(kDesks), "11000.00 10 x 200.00 /9");
  EXPECT_EQ(Holding(kPress), "12000.00 1 x 20000.00 /10");
  EXPECT_EQ(Holding(kShelves), "100.00 3 x 33.33 /5");
  EXPECT_EQ(Holding(kForklift), "8000.00 4 x 2000.00 /4");
  EXPECT_EQ(Holding(kComputers), "7000.00 2 x 500.00 /3");
  EXPECT_EQ(Holding(kVan), "8000.00 4 x 8000.00 /6");
  EXPECT_EQ(Holding(kTools), "600.00 0 x 600.00 /3");
  // No entry lowers the expense and raises a holding; the books hold together.
  EXPECT_EQ(Number("select count(*) from Vouchers where Descript='固定资产自动折旧' and SumofMoney<=0"), 0);
  OnCurrent([](store::Database& db) { EXPECT_EQ(CheckBooks(db, "2024-01-02"), std::vector<std::string>{}); });

  // The last period takes the holding exactly down to what it keeps, and no further.
  SetInRegister(kDesks, "200.00", 1);
  MonthEndAfterARestart("2024-02-29");
  EXPECT_EQ(DepreciationOn("2024-02-29"),
            std::to_string(kDesks) + ":9000.00 " + std::to_string(kComputers) + ":2000.00");
  EXPECT_EQ(Holding(kDesks), "2000.00 10 x 200.00 /0");
  SetInRegister(kDesks, "200.00", 12);
  MonthEndAfterARestart("2024-03-31");
  EXPECT_EQ(DepreciationOn("2024-03-31"), std::to_string(kComputers) + ":2000.00");
  EXPECT_EQ(Holding(kDesks), "2000.00 10 x 200.00 /12");
  EXPECT_EQ(Holding(kComputers), "3000.00 2 x 500.00 /1");
}

}  // namespace
}  // namespace velk::testing
