// Trade summaries over the request protocol (50543 to 50549): income paired with cost per
// goods and per line, the order by name and average price, purchases, a member's customers,
// and a closed year read through the body's year.
#include <gtest/gtest.h>

#include <tuple>

#include "server/testing/query_books.h"
#include "wire/requests.h"
#include "wire/trade_summary_records.h"

namespace velk::testing {
namespace {

using wire::_CUSTOMER_SALES_ROW;
using wire::_GOODS_PURCHASE_ROW;
using wire::_GOODS_SALES_ROW;

// A goods record of an answer: name, quantity, money and (sales) cost in cents.
using Goods = std::tuple<std::string, long long, std::int64_t, std::int64_t>;

class TradeSummariesTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
    // Two income and two cost lines of one goods record in one voucher.
    const LineParts one{.member = kClerkA, .relation = kCustomer, .goods = kWire, .amount = 1};
    const LineParts two{.member = kClerkA, .relation = kCustomer, .goods = kWire, .amount = 2};
    PostOn("2024-03-20",
           {WireLine(kDebit, 1122, 0, 320.00, {.member = kClerkA, .relation = kCustomer}),
            WireLine(kCredit, 6001, kGoodsSales, 220.00, two), WireLine(kCredit, 6001, kGoodsSales, 100.00, one),
            WireLine(kDebit, 6401, kGoodsSales, 20.00, two), WireLine(kDebit, 6401, kGoodsSales, 10.00, one),
            WireLine(kCredit, 1405, kStore2, 30.00, {.goods = kWire, .amount = 3})});
    PostSale("2024-03-22", kClerkA, kCustomer, kSwitch, kStore1, 1, 15.00, 5.00);
    // Income without a cost line: no pair, so it is left out of every sales summary.
    PostOn("2024-03-22", {WireLine(kDebit, 1122, 0, 50.00, {.relation = kCustomer}),
                          WireLine(kCredit, 6001, kGoodsSales, 50.00,
                                   {.member = kClerkC, .relation = kCustomer, .goods = kCable, .amount = 1})});
    PostOn("2024-03-22",
           {WireLine(kDebit, 1405, kStore2, 100.00, {.relation = kSupplier, .goods = kCable, .amount = 5}),
            WireLine(kDebit, 1405, kStore2, 18.00, {.relation = kSupplier, .goods = kWire, .amount = 2}),
            WireLine(kCredit, 2202, 0, 118.00, {.relation = kSupplier})});
  }

  RawAnswer Trade(int request, int id, const std::string& year = "CUR", const std::string& from = "2024-01-01",
                  const std::string& to = "2024-12-31") {
    using B = wire::_TRADE_SUMMARY_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), year)
        .Text(VELK_FIELD(B, FromDate), from)
        .Text(VELK_FIELD(B, ToDate), to)
        .Int(VELK_FIELD(B, Id), id);
    return Ask(request, b);
  }

  static Goods GoodsOf(const text::FieldReader& r, bool sale) {
    using P = _GOODS_PURCHASE_ROW;
    return {TextAt(r, VELK_FIELD(P, InventoryName)), IntAt(r, VELK_FIELD(P, SAmount)),
            CentsAt(r, VELK_FIELD(P, SSumofMoney)), sale ? CentsAt(r, VELK_FIELD(_GOODS_SALES_ROW, CSumofMoney)) : 0};
  }
  static std::vector<Goods> Sales(const RawAnswer& a) {
    std::vector<Goods> out;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_GOODS_SALES_ROW), a.status))
      out.push_back(GoodsOf(r, true));
    return out;
  }
  static std::vector<Goods> Purchases(const RawAnswer& a) {
    std::vector<Goods> out;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_GOODS_PURCHASE_ROW), a.status))
      out.push_back(GoodsOf(r, false));
    return out;
  }
};

// Summed per goods, by name (pinyin order); income without cost is left out.
TEST_F(TradeSummariesTest, SalesToACustomerAreSummedPerGoodsWithTheirCost) {
  EXPECT_EQ(Sales(Trade(wire::REQ_BSRL_SALES_BY_GOODS, kCustomer)),
            (std::vector<Goods>{{"开关", 1, 1500, 500}, {"铜线", 6, 82000, 6000}}));
  EXPECT_EQ(Sales(Trade(wire::REQ_MEMBER_SALES_BY_GOODS, kClerkB)), (std::vector<Goods>{{"铝线", 4, 16000, 8000}}));
  EXPECT_EQ(Trade(wire::REQ_MEMBER_SALES_BY_GOODS, kClerkC).status, 0);
}

// Per line, every income line pairs with every cost line of its voucher and goods, ordered
// by name and then by average price, lowest first.
TEST_F(TradeSummariesTest, SalesLinesPairEveryIncomeLineWithEveryCostLineOfTheVoucher) {
  EXPECT_EQ(Sales(Trade(wire::REQ_BSRL_SALES_LINES, kCustomer)), (std::vector<Goods>{{"开关", 1, 1500, 500},
                                                                                     {"铜线", 1, 10000, 2000},
                                                                                     {"铜线", 1, 10000, 1000},
                                                                                     {"铜线", 2, 22000, 2000},
                                                                                     {"铜线", 2, 22000, 1000},
                                                                                     {"铜线", 3, 50000, 3000}}));
  EXPECT_EQ(Trade(wire::REQ_MEMBER_SALES_LINES, kClerkA).status, 6);
}

// Purchases are the debits of the stock ledger; the records end after the money.
TEST_F(TradeSummariesTest, PurchasesFromASupplierPerGoodsAndPerLine) {
  EXPECT_EQ(Purchases(Trade(wire::REQ_BSRL_PURCHASES_BY_GOODS, kSupplier)),
            (std::vector<Goods>{{"铝线", 15, 31000, 0}, {"铜线", 2, 1800, 0}}));
  EXPECT_EQ(Purchases(Trade(wire::REQ_BSRL_PURCHASE_LINES, kSupplier)),
            (std::vector<Goods>{{"铝线", 5, 10000, 0}, {"铝线", 10, 21000, 0}, {"铜线", 2, 1800, 0}}));
  // The period narrows to the lines booked in it.
  EXPECT_EQ(Purchases(Trade(wire::REQ_BSRL_PURCHASES_BY_GOODS, kSupplier, "CUR", "2024-03-09", "2024-03-31")),
            (std::vector<Goods>{{"铝线", 5, 10000, 0}, {"铜线", 2, 1800, 0}}));
}

// A member's income and cost per customer having both.
TEST_F(TradeSummariesTest, AMembersSalesAreSummedPerCustomer) {
  const RawAnswer a = Trade(wire::REQ_MEMBER_CUSTOMER_SUMMARY, kClerkA);
  const auto rows = RecordsOf(a, 0, sizeof(_CUSTOMER_SALES_ROW), a.status);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(IntAt(rows[0], VELK_FIELD(_CUSTOMER_SALES_ROW, BsRelationId)), kCustomer);
  EXPECT_EQ(TextAt(rows[0], VELK_FIELD(_CUSTOMER_SALES_ROW, BsRelationName)), "长河商行");
  EXPECT_EQ(rows[0].Raw(offsetof(_CUSTOMER_SALES_ROW, SSumofMoney), 14), "835.00");
  EXPECT_EQ(rows[0].Raw(offsetof(_CUSTOMER_SALES_ROW, CSumofMoney), 14), "65.00");
  EXPECT_EQ(Trade(wire::REQ_MEMBER_CUSTOMER_SUMMARY, kClerkC).status, 0);
}

// The body's year names the closed year whose journal is read, whatever the header says.
TEST_F(TradeSummariesTest, AClosedYearsTradeIsReadThroughTheBodysYear) {
  const LineParts sale{.member = kClerkA, .relation = kCustomer, .goods = kWire, .amount = 1};
  CloseYear2023({{"2023-09-09",
                  {Line(kDebit, 1001, 1, 90.00), Line(kCredit, 6001, kGoodsSales, 90.00, sale),
                   Line(kDebit, 6401, kGoodsSales, 9.00, sale),
                   Line(kCredit, 1405, kStore1, 9.00, {.goods = kWire, .amount = 1})}}});
  EXPECT_EQ(Sales(Trade(wire::REQ_BSRL_SALES_BY_GOODS, kCustomer, "2023", "2023-01-01", "2023-12-31")),
            (std::vector<Goods>{{"铜线", 1, 9000, 900}}));
  EXPECT_EQ(Trade(wire::REQ_BSRL_SALES_BY_GOODS, kCustomer, "CUR", "2023-01-01", "2023-12-31").status, 0);
  EXPECT_EQ(Trade(wire::REQ_BSRL_SALES_BY_GOODS, kCustomer, "2023", "2023-13-01", "2023-12-31").status, -5054301);
}

}  // namespace
}  // namespace velk::testing
