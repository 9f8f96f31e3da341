// The month's shares of the registers through real month-ends on a restarted server: a fixed
// asset loses (its value - what it keeps) / the periods left, a deferred item its value / the
// periods left, each divided in whole cents and rounded once, a half cent up, as is the unit
// value a holding's salvage is held against; the last period takes exactly what is left, and
// the expense transfer carries what the shares booked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/number.h"
#include "server/services/tests/period_fixture.h"
#include "wire/codes.h"

namespace velk::testing {
namespace {

using namespace wire;

constexpr int kLathe = 24400021;    // fixed asset, 1 unit
constexpr int kShelves = 24400022;  // fixed asset, 2 units
constexpr int kLicence = 24400023;  // deferred item
constexpr int kStamps = 24400024;   // deferred item
constexpr int kPress = 24400025;    // fixed asset, 6 units
constexpr int kDrill = 24400026;    // fixed asset, 6 units

constexpr const char* kMonthEnds[] = {"2024-01-31", "2024-02-29", "2024-03-31",
                                      "2024-04-30", "2024-05-31", "2024-06-30"};

struct ShareRow {
  const char* name;
  OpeningEntry opening;
  std::vector<const char*> shares;  // booked at each month-end, in order; none after them
  const char* left;                 // the register's value after the last, or "<none>": gone
};

// Each row's first share is a half cent: 8,585.71 - 100.00 and 8,485.71 over 6 are 1,414.285
// (1,414.2849999999999 in binary), 0.03 over 2 is 0.015.
const ShareRow kRows[] = {
    {"a holding of 1 unit at 8,585.71 keeping 100.00 over 6 months",
     {LEDGER_FIXED_ASSET, kLathe, kHandler, 0, 0, "8585.71", 1, 6, "100.00"},
     {"1414.29", "1414.28", "1414.29", "1414.28", "1414.29", "1414.28"},
     "100.00"},
    {"a holding of 2 units at 0.13 keeping 0.05 each over 2 months",
     {LEDGER_FIXED_ASSET, kShelves, kHandler, 0, 0, "0.13", 2, 2, "0.05"},
     {"0.02", "0.01"},
     "0.10"},
    // 8,485.71 for 6 units is 1,414.29 a unit: above a salvage of 1,414.28 until a cent is
    // gone (8,485.70 is 1,414.28 a unit), at one of 1,414.29 already.
    {"a holding of 6 units at 8,485.71 keeping 1,414.28 each over 3 months",
     {LEDGER_FIXED_ASSET, kPress, kHandler, 0, 0, "8485.71", 6, 3, "1414.28"},
     {"0.01"},
     "8485.70"},
    {"a holding of 6 units at 8,485.71 keeping 1,414.29 each",
     {LEDGER_FIXED_ASSET, kDrill, kHandler, 0, 0, "8485.71", 6, 3, "1414.29"},
     {},
     "8485.71"},
    {"a deferred item of 8,485.71 over 6 months",
     {LEDGER_DEFERRED, kLicence, kHandler, 0, 0, "8485.71", 0, 6},
     {"1414.29", "1414.28", "1414.29", "1414.28", "1414.29", "1414.28"},
     "<none>"},
    {"a deferred item of 0.03 over 2 months",
     {LEDGER_DEFERRED, kStamps, kHandler, 0, 0, "0.03", 0, 2},
     {"0.02", "0.01"},
     "<none>"},
};

class MonthEndSharesTest : public PeriodTest {
 protected:
  void SetUp() override {
    AddSubAccount(LEDGER_FIXED_ASSET, kLathe, "车床");
    AddSubAccount(LEDGER_FIXED_ASSET, kShelves, "货架");
    AddSubAccount(LEDGER_FIXED_ASSET, kPress, "冲床");
    AddSubAccount(LEDGER_FIXED_ASSET, kDrill, "钻床");
    AddSubAccount(LEDGER_DEFERRED, kLicence, "软件许可");
    AddSubAccount(LEDGER_DEFERRED, kStamps, "印花");
    std::vector<OpeningEntry> openings;
    for (const ShareRow& row : kRows) openings.push_back(row.opening);
    openings.push_back({LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "34043.00"});
    AddOpenings(openings);
    const RawAnswer established = Establish("2024-01-02");
    ASSERT_EQ(established.status, 0) << established.Message();
  }

  // The register's share of a row booked on the day, from the register's side of its voucher.
  std::string ShareOn(const std::string& day, const OpeningEntry& e) {
    return Text(
        "select group_concat(printf('%.2f',SumofMoney),' ') from Vouchers where Descript in "
        "('固定资产自动折旧','待摊项目摊销') and LedgerId=? and SubId=? and AccDate=?",
        e.ledger, e.sub, day);
  }
  // The expense the month-end carried to the profit of the year for one expense sub-account.
  std::string TransferOn(const std::string& day, int expenseSub) {
    return Text(
        "select printf('%.2f',SumofMoney) from Vouchers where Descript='月末结转经营管理费用' and LedgerId=? and "
        "SubId=? and ActionType=? and AccDate=?",
        LEDGER_EXPENSE, expenseSub, ACTION_CREDIT, day);
  }
  std::string Left(const OpeningEntry& e) {
    return Text(std::string("select printf('%.2f',SumofMoney) from ") +
                    (e.ledger == LEDGER_FIXED_ASSET ? "FixedAssets" : "DeferredExp") + " where SubId=?",
                e.sub);
  }
};

// December's depreciation of (8,585.71 - 100.00) / 6 was booked 1,414.28, and with it the
// expense transfer, the register and the next year's balance sheet a cent low, the books
// balanced all the same; a deferred item of 8,485.71 went the same way, and a holding of 6
// units at 8,485.71 kept a cent more than its salvage of 1,414.28 a unit (its unit value read
// as 1,414.28). Each month's share rounds its half cent up, and over the periods the shares
// come to the value less what is kept.
TEST_F(MonthEndSharesTest, AMonthsShareOfHalfACentRoundsUpAndTheLastPeriodTakesWhatIsLeft) {
  for (std::size_t month = 0; month < std::size(kMonthEnds); ++month) {
    const std::string day = kMonthEnds[month];
    MonthEndAfterARestart(day);
    std::map<int, std::int64_t> expense;  // expense sub-account -> cents booked
    for (const ShareRow& row : kRows) {
      SCOPED_TRACE(std::string(row.name) + " on " + day);
      EXPECT_EQ(ShareOn(day, row.opening), month < row.shares.size() ? row.shares[month] : "");
      if (month < row.shares.size()) {
        const int sub = row.opening.ledger == LEDGER_FIXED_ASSET ? SUBACC_DEPRECIATION : SUBACC_AMORTIZATION;
        expense[sub] += text::ToCents(text::ParseDouble(row.shares[month]));
      }
    }
    for (const auto& [sub, cents] : expense) {
      SCOPED_TRACE(std::to_string(sub) + " on " + day);
      EXPECT_EQ(TransferOn(day, sub), text::FormatMoney(text::FromCents(cents)));
    }
  }
  for (const ShareRow& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Left(row.opening), row.left);
  }
  OnCurrent([](store::Database& db) { EXPECT_EQ(CheckBooks(db, "2024-01-02"), std::vector<std::string>{}); });
}

}  // namespace
}  // namespace velk::testing
