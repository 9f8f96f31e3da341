// The goods money summary over the request protocol (50595): per goods record the stock
// ledger's figures over all its storage areas (those that did not move in the period
// included), one area, the marks that choose the goods, and the refusals.
#include <gtest/gtest.h>

#include <tuple>

#include "server/testing/query_books.h"
#include "wire/goods_money_records.h"
#include "wire/requests.h"

namespace velk::testing {
namespace {

using wire::_GOODS_MONEY_ROW;
using wire::_SHEET_FIGURES;

// Name, then opening, debit, credit, closing as (quantity, cents).
using GoodsFigures = std::tuple<std::string, long long, std::int64_t, long long, std::int64_t, long long, std::int64_t,
                                long long, std::int64_t>;

class GoodsMoneySummaryTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
  }

  RawAnswer Summary(int goods, int style, int area = 0, const std::string& from = "2024-03-01",
                    const std::string& to = "2024-03-31") {
    using B = wire::_GOODS_MONEY_SUMMARY_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), "CUR")
        .Text(VELK_FIELD(B, FromDate), from)
        .Text(VELK_FIELD(B, ToDate), to)
        .Int(VELK_FIELD(B, SubId), area)
        .Int(VELK_FIELD(B, InventoryId), goods)
        .Int(VELK_FIELD(B, Style), style);
    return Ask(wire::REQ_GOODS_MONEY_SUMMARY, b);
  }

  static std::vector<GoodsFigures> Rows(const RawAnswer& a) {
    std::vector<GoodsFigures> out;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_GOODS_MONEY_ROW), a.status)) {
      const text::FieldReader f = r.Sub(offsetof(_GOODS_MONEY_ROW, Figures), sizeof(_SHEET_FIGURES));
      out.emplace_back(
          TextAt(r, VELK_FIELD(_GOODS_MONEY_ROW, InventoryName)), IntAt(f, VELK_FIELD(_SHEET_FIGURES, OpenAmount)),
          CentsAt(f, VELK_FIELD(_SHEET_FIGURES, OpenSum)), IntAt(f, VELK_FIELD(_SHEET_FIGURES, DebitAmount)),
          CentsAt(f, VELK_FIELD(_SHEET_FIGURES, DebitSum)), IntAt(f, VELK_FIELD(_SHEET_FIGURES, CreditAmount)),
          CentsAt(f, VELK_FIELD(_SHEET_FIGURES, CreditSum)), IntAt(f, VELK_FIELD(_SHEET_FIGURES, CloseAmount)),
          CentsAt(f, VELK_FIELD(_SHEET_FIGURES, CloseSum)));
    }
    return out;
  }
};

// Copper wire moved only in store 1 in March, but store 2 still holds 5 pieces: the goods'
// opening and closing include them. Aluminium cable was bought into store 2 and sold from
// store 1. By name: 铝线 before 铜线.
TEST_F(GoodsMoneySummaryTest, AGoodsRecordSumsAllItsStoresIncludingThoseThatDidNotMove) {
  EXPECT_EQ(Rows(Summary(kWireDir, 1)), (std::vector<GoodsFigures>{{"铝线", 20, 40000, 10, 21000, 4, 8000, 26, 53000},
                                                                   {"铜线", 15, 14500, 0, 0, 3, 3000, 12, 11500}}));
  // A period without movements: opening = closing, no movement.
  EXPECT_EQ(Rows(Summary(kWire, 32, 0, "2024-03-20", "2024-03-31")),
            (std::vector<GoodsFigures>{{"铜线", 12, 11500, 0, 0, 0, 0, 12, 11500}}));
}

// With a store chosen, every figure counts only that store's key.
TEST_F(GoodsMoneySummaryTest, AStoreNarrowsEveryFigureToItsKeys) {
  EXPECT_EQ(Rows(Summary(kWireDir, 1, kStore2)), (std::vector<GoodsFigures>{{"铝线", 0, 0, 10, 21000, 0, 0, 10, 21000},
                                                                            {"铜线", 5, 4500, 0, 0, 0, 0, 5, 4500}}));
}

// A goods record without lines gives no record; choosing it chooses it alone, without a
// write to the tree, whatever marks an older version left in the column.
TEST_F(GoodsMoneySummaryTest, ChoosingOneRecordChoosesItAloneAndGoodsWithoutLinesAreLeftOut) {
  Sql("update Inventories set Flag=1");
  const RawAnswer a = Summary(kSwitch, 32);
  EXPECT_EQ(a.status, 0);
  EXPECT_TRUE(a.body.empty());
  EXPECT_EQ(IntOf("select count(*) from Inventories where Flag<>1"), 0);
  EXPECT_EQ(Summary(kWireDir, 1, 0, "2023-01-01", "2023-12-31").status, 0);
}

// The refusals leave the tree as it was.
TEST_F(GoodsMoneySummaryTest, AReversedOrMalformedPeriodIsRefusedBeforeTheMarks) {
  Sql("update Inventories set Flag=7");
  const RawAnswer reversed = Summary(kWireDir, 1, 0, "2024-03-31", "2024-03-01");
  EXPECT_EQ(reversed.status, -5059501);
  EXPECT_EQ(reversed.Message(), "起始日期不能晚于截止日期！");
  const RawAnswer malformed = Summary(kWireDir, 1, 0, "2024-3-1", "2024-03-31");
  EXPECT_EQ(malformed.status, -5059502);
  EXPECT_EQ(malformed.Message(), "日期格式不正确！");
  EXPECT_EQ(IntOf("select count(*) from Inventories where Flag<>7"), 0);
}

}  // namespace
}  // namespace velk::testing
