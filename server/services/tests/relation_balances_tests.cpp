// Relation balances and goods costs over the request protocol (50573, 50581, 50582): the
// seven current-account balances per relation and the ways of choosing relations, the unit
// cost from a store's closing or the moving average, and the checked list of goods ids.
#include <gtest/gtest.h>

#include <map>

#include "server/testing/query_books.h"
#include "wire/relation_balance_records.h"
#include "wire/requests.h"

namespace velk::testing {
namespace {

using wire::_BSRL_BALANCE_ROW;
using wire::_GOODS_COST_ROW;

class RelationBalancesTest : public QueryBooksTest {
 protected:
  void SetUp() override {
    QueryBooksTest::SetUp();
    PostQuarter();
  }

  RawAnswer Balances(int mode, int id) {
    using B = wire::_BSRL_BALANCES_BODY;
    Body b(sizeof(B));
    b.Text(VELK_FIELD(B, Year), "CUR").Int(VELK_FIELD(B, Mode), mode).Int(VELK_FIELD(B, Id), id);
    return Ask(wire::REQ_BSRL_BALANCES, b);
  }
  static std::vector<std::string> Names(const RawAnswer& a) {
    std::vector<std::string> names;
    for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_BSRL_BALANCE_ROW), a.status))
      names.push_back(TextAt(r, VELK_FIELD(_BSRL_BALANCE_ROW, BsRelationName)));
    return names;
  }

  RawAnswer Cost(int area, int goods) {
    using B = wire::_GOODS_COST_BODY;
    Body b(sizeof(B));
    b.Int(VELK_FIELD(B, SubId), area).Int(VELK_FIELD(B, InventoryId), goods);
    return Ask(wire::REQ_GOODS_COST, b);
  }
  // The cost and found fields of a record.
  static std::pair<std::string, long long> CostOf(const text::FieldReader& r) {
    return {r.Raw(offsetof(_GOODS_COST_ROW, Cost), sizeof(_GOODS_COST_ROW::Cost)),
            IntAt(r, VELK_FIELD(_GOODS_COST_ROW, Found))};
  }

  RawAnswer AvgCosts(long long count, const std::vector<int>& ids) {
    Body b(sizeof(wire::_GOODS_AVG_COST_BODY));
    b.Int(VELK_FIELD(wire::_GOODS_AVG_COST_BODY, Count), count);
    for (int id : ids) {
      Body item(sizeof(wire::_GOODS_AVG_COST_ITEM));
      item.Int(VELK_FIELD(wire::_GOODS_AVG_COST_ITEM, InventoryId), id);
      b.Append(item);
    }
    return Ask(wire::REQ_GOODS_AVG_COST, b);
  }
};

// Every relation record once, by name, with the latest closing of each ledger's keys; a
// relation without lines has zeros, and a receivable balance agrees with the items' sum.
TEST_F(RelationBalancesTest, EveryRelationHasItsSevenCurrentAccountBalances) {
  const RawAnswer a = Balances(0, 0);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"北方工厂", "长河商行", "东方公司"}));
  std::map<std::string, std::vector<std::string>> money;
  const wire::FieldRef fields[] = {VELK_FIELD(_BSRL_BALANCE_ROW, smoney),  VELK_FIELD(_BSRL_BALANCE_ROW, smoney1),
                                   VELK_FIELD(_BSRL_BALANCE_ROW, smoney2), VELK_FIELD(_BSRL_BALANCE_ROW, smoney3),
                                   VELK_FIELD(_BSRL_BALANCE_ROW, smoney4), VELK_FIELD(_BSRL_BALANCE_ROW, smoney5),
                                   VELK_FIELD(_BSRL_BALANCE_ROW, smoney6)};
  for (const text::FieldReader& r : RecordsOf(a, 0, sizeof(_BSRL_BALANCE_ROW), a.status))
    for (const wire::FieldRef& f : fields)
      money[TextAt(r, VELK_FIELD(_BSRL_BALANCE_ROW, BsRelationName))].push_back(r.Raw(f.offset, f.width));
  using V = std::vector<std::string>;
  EXPECT_EQ(money["长河商行"], (V{"3200.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(money["东方公司"], (V{"160.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(money["北方工厂"], (V{"0.00", "0.00", "0.00", "0.00", "-2210.00", "0.00", "0.00"}));
}

// A directory's relations (chosen without writing to the tree: marks left by an older
// version widen nothing), a member's charges, and one relation.
TEST_F(RelationBalancesTest, RelationsAreChosenByDirectoryByPersonInChargeOrOneByOne) {
  Sql("update BsRelations set Flag=1");
  EXPECT_EQ(Names(Balances(1, kEastDir)), (std::vector<std::string>{"东方公司"}));
  EXPECT_EQ(IntOf("select count(*) from BsRelations where Flag<>1"), 0);
  EXPECT_EQ(Names(Balances(2, kClerkA)), (std::vector<std::string>{"长河商行"}));
  EXPECT_EQ(Names(Balances(32, kSupplier)), (std::vector<std::string>{"北方工厂"}));
  EXPECT_EQ(Balances(2, kClerkC).status, 0);
}

// The store's closing money per piece when the store holds the goods; else the moving
// average; else 0.00 with found 0; an unknown goods id is refused.
TEST_F(RelationBalancesTest, TheUnitCostComesFromTheStoreOrTheMovingAverage) {
  const RawAnswer wire1 = Cost(kStore1, kWire);
  ASSERT_EQ(wire1.status, 1);
  ASSERT_EQ(wire1.body.size(), sizeof(_GOODS_COST_ROW));
  const text::FieldReader r(wire1.body);
  EXPECT_EQ(IntAt(r, VELK_FIELD(_GOODS_COST_ROW, InventoryId)), kWire);
  EXPECT_EQ(TextAt(r, VELK_FIELD(_GOODS_COST_ROW, InventoryName)), "铜线");
  EXPECT_EQ(TextAt(r, VELK_FIELD(_GOODS_COST_ROW, Model)), "2.5mm");
  EXPECT_EQ(TextAt(r, VELK_FIELD(_GOODS_COST_ROW, Unit)), "卷");
  EXPECT_EQ(CostOf(r), (std::pair<std::string, long long>{"10.00", 1}));  // 7 pieces, 70.00
  EXPECT_EQ(CostOf(text::FieldReader(Cost(kStore2, kCable).body)), (std::pair<std::string, long long>{"21.00", 1}));

  const std::string average = text::FormatMoney(
      text::RoundToCents(std::stod(TextOf("select MovAvgCost from MovAvgCosts where InventoryId=30000502"))));
  EXPECT_EQ(CostOf(text::FieldReader(Cost(99, kCable).body)), (std::pair<std::string, long long>{average, 1}));
  EXPECT_EQ(CostOf(text::FieldReader(Cost(kStore1, kSwitch).body)), (std::pair<std::string, long long>{"0.00", 0}));

  const RawAnswer unknown = Cost(kStore1, 999);
  EXPECT_EQ(unknown.status, -5058101);
  EXPECT_EQ(unknown.Message(), "未找到指定的记录！");
}

// A goods record without a moving-average cost still gets its record, with 0.00 and found 0,
// while one with a cost carries it: names and cost are read together, and a missing cost
// must not drop the goods nor borrow another's cost.
TEST_F(RelationBalancesTest, TheAverageCostListMarksGoodsWithoutACost) {
  const RawAnswer a = AvgCosts(2, {kSwitch, kCable});
  ASSERT_EQ(a.status, 2);
  const auto rows = RecordsOf(a, 0, sizeof(_GOODS_COST_ROW), 2);
  EXPECT_EQ(IntAt(rows[0], VELK_FIELD(_GOODS_COST_ROW, InventoryId)), kSwitch);
  EXPECT_EQ(CostOf(rows[0]), (std::pair<std::string, long long>{"0.00", 0}));
  const std::string average = text::FormatMoney(
      text::RoundToCents(std::stod(TextOf("select MovAvgCost from MovAvgCosts where InventoryId=30000502"))));
  EXPECT_EQ(IntAt(rows[1], VELK_FIELD(_GOODS_COST_ROW, InventoryId)), kCable);
  EXPECT_EQ(CostOf(rows[1]), (std::pair<std::string, long long>{average, 1}));
}

// A store's unit cost and the moving average of 8,485.71 for 6 pieces (1,414.285,
// 1,414.2849999999999 in binary) were answered 1,414.28: each is the closing money divided in
// whole cents and rounded once, a half cent up; 0.03 for 2 pieces is 0.02.
TEST_F(RelationBalancesTest, AUnitCostOfHalfACentIsAnsweredRoundedUp) {
  const auto buy = [&](int store, double money, int pieces) {
    PostOn("2024-03-20",
           {WireLine(kDebit, 1405, store, money, {.relation = kSupplier, .goods = kSwitch, .amount = pieces}),
            WireLine(kCredit, 2202, 0, money, {.relation = kSupplier})});
  };
  const auto average = [&] {
    const RawAnswer a = AvgCosts(1, {kSwitch});
    EXPECT_EQ(a.status, 1);
    return a.status == 1 ? CostOf(RecordsOf(a, 0, sizeof(_GOODS_COST_ROW), 1)[0])
                         : std::pair<std::string, long long>{"", 0};
  };
  buy(kStore1, 8485.71, 6);
  EXPECT_EQ(CostOf(text::FieldReader(Cost(kStore1, kSwitch).body)), (std::pair<std::string, long long>{"1414.29", 1}));
  EXPECT_EQ(average(), (std::pair<std::string, long long>{"1414.29", 1}));
  buy(kStore2, 0.03, 2);
  EXPECT_EQ(CostOf(text::FieldReader(Cost(kStore2, kSwitch).body)), (std::pair<std::string, long long>{"0.02", 1}));
}

// Ids without a goods record give no record: the others move up. The answer holds only
// the records found (the body's count once sized it: a body of 16 MiB of unknown ids made
// an answer of 200 MB of zeros). The count is checked against the body before anything is
// read.
TEST_F(RelationBalancesTest, TheAverageCostListSkipsUnknownIdsAndChecksItsCount) {
  const RawAnswer a = AvgCosts(3, {kWire, 999, kCable});
  ASSERT_EQ(a.status, 2);
  ASSERT_EQ(a.body.size(), 2 * sizeof(_GOODS_COST_ROW));
  const auto rows = RecordsOf(a, 0, sizeof(_GOODS_COST_ROW), 2);
  EXPECT_EQ(IntAt(rows[0], VELK_FIELD(_GOODS_COST_ROW, InventoryId)), kWire);
  EXPECT_EQ(IntAt(rows[1], VELK_FIELD(_GOODS_COST_ROW, InventoryId)), kCable);
  EXPECT_EQ(IntAt(rows[1], VELK_FIELD(_GOODS_COST_ROW, Found)), 1);
  EXPECT_EQ(CostOf(rows[0]).second, 1);

  const RawAnswer unknown = AvgCosts(2000, std::vector<int>(2000, 999));
  EXPECT_EQ(unknown.status, 0);
  EXPECT_TRUE(unknown.body.empty());

  const RawAnswer shortBody = AvgCosts(3, {kWire, kCable});
  EXPECT_EQ(shortBody.status, -5058201);
  EXPECT_EQ(shortBody.Message(), "商品编号的数目与请求数据的长度不符！");
  const RawAnswer none = AvgCosts(0, {});
  EXPECT_EQ(none.status, 0);
  EXPECT_TRUE(none.body.empty());
}

}  // namespace
}  // namespace velk::testing
