// The stocks a voucher's lines take from, read from the running sheet.
#include "finance/vouchers/stock_takings.h"

#include <gtest/gtest.h>

#include "clientnet/money_text.h"
#include "clientnet/request_call.h"

namespace velk::finance {
namespace {

StockTakings TakingsWithValue(double closeSum, std::int64_t closeAmount) {
  return StockTakings(
      [=](clientnet::_FINSHEETLINE* line) {
        line->CloseSum = closeSum;
        line->CloseAmount = closeAmount;
        return clientnet::_NET_RESULT{.status = 1};
      },
      "2026-12-13");
}

// A stock value too wide for its answer field reads as no number; its share was booked as
// 0.00 without a word, selling the goods at no cost.
TEST(StockTakingsTest, AStockValueThatDidNotFitItsFieldIsRefusedInsteadOfCostingNothing) {
  StockTakings takings = TakingsWithValue(clientnet::kMoneyOverflow, 10);
  StockTakings::Stock* stock = nullptr;
  const clientnet::_NET_RESULT r = takings.Find(StockKey::InArea(1, 2), &stock);
  EXPECT_LT(r.status, 0);
  EXPECT_EQ(r.message, clientnet::kMoneyOutOfRangeText);
  EXPECT_EQ(stock, nullptr);
}

TEST(StockTakingsTest, LinesTakeTheirShareAndTheLastTakesWhatIsLeft) {
  StockTakings takings = TakingsWithValue(22000.00, 150);
  StockTakings::Stock* stock = nullptr;
  ASSERT_GE(takings.Find(StockKey::InArea(1, 2), &stock).status, 0);
  EXPECT_DOUBLE_EQ(stock->Take(30), 4400.00);
  ASSERT_GE(takings.Find(StockKey::InArea(1, 2), &stock).status, 0);
  EXPECT_DOUBLE_EQ(stock->Take(120), 17600.00);
  EXPECT_EQ(stock->quantity, 0);
  EXPECT_EQ(stock->cents, 0);
}

// A consigned balance of 8,485.71 for 6 pieces was costed at 1,414.2849999999999 a piece, a
// figure no cents give back: the average is divided in whole cents and rounded once, a half
// cent up, as the server's costs are.
TEST(StockTakingsTest, AConsignedLineIsCostedAtTheBalancesAverageRoundedOnceToTheCent) {
  const struct {
    double closeSum;
    std::int64_t closeAmount;
    double average;
  } cases[] = {{8485.71, 6, 1414.29}, {0.03, 2, 0.02}, {100.00, 3, 33.33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closeSum);
    StockTakings takings = TakingsWithValue(c.closeSum, c.closeAmount);
    clientnet::_GOODSCOSTLINE cost;
    ASSERT_EQ(takings.TakeConsigned(3, 4, 0, "beyond", cost), "");
    EXPECT_EQ(cost.UnitCost, c.average);
    EXPECT_EQ(cost.CostKnown, 1);
  }
}

}  // namespace
}  // namespace velk::finance
