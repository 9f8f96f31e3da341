// The opening dialogs' rules without widgets: what a numeric field keeps of a typed text
// and computes, the main dialog's lines and totals, the order of the add checks of every
// family, and the rows an add sends.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clientnet/money_text.h"
#include "opening/ledger_families.h"
#include "opening/number_entry.h"
#include "opening/platform_lines.h"
#include "wire/codes.h"

namespace velk::opening {
namespace {

using namespace wire;

// A field that let a second point or an inner minus through would send another amount
// than the one shown; one that dropped a leading minus would refuse negative openings. Money
// has no third decimal: "1.234" would be another amount than the one the cents carry.
TEST(NumberEntryTest, TypedTextKeepsWhatTheFieldMayHold) {
  const struct {
    const char* typed;
    const char* quantity;
    const char* money;
  } cases[] = {
      {"12a3", "123", "123"}, {"-5", "-5", "-5"},        {"5-", "5", "5"},     {"1.2.3", "123", "1.23"},
      {"-.5", "-5", "-.5"},   {"１2", "2", "2"},         {"", "", ""},         {"--1", "-1", "-1"},
      {" 7", "7", "7"},       {"1.234", "1234", "1.23"}, {"1.5", "15", "1.5"}, {"1e5", "15", "15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FilterQuantityText(c.typed), c.quantity);
    EXPECT_EQ(FilterMoneyText(c.typed), c.money);
  }
}

// The amount and the unit cost follow each other in cents; a quantity of 0 leaves the
// unit cost alone instead of dividing by zero.
TEST(NumberEntryTest, AmountAndUnitCostFollowEachOther) {
  EXPECT_EQ(AmountOnLeavingUnitCost({"", "2.5"}, "4"), "10.00");
  EXPECT_EQ(AmountOnLeavingQuantity({"", "4"}, ""), "0.00");
  EXPECT_EQ(AmountOnLeavingQuantity({"2", "3"}, "-1.5"), "-4.50");
  EXPECT_EQ(UnitCostOnLeavingAmount({"", "12.5"}, "5"), "2.50");
  EXPECT_EQ(UnitCostOnLeavingAmount({"", "100"}, "3"), "33.33");
  EXPECT_EQ(UnitCostOnLeavingAmount({"", "12.5"}, "0"), std::nullopt);
  EXPECT_EQ(UnitCostOnLeavingAmount({"", "12.5"}, ""), std::nullopt);
}

// 3 at 10.00 shows 3.33: computed back from it when a field is only passed through, the
// amount became 9.99. What reads as the figure it held on entry computes nothing.
TEST(NumberEntryTest, AFieldLeftReadingTheSameFigureComputesNothing) {
  EXPECT_EQ(AmountOnLeavingUnitCost({"3.33", "3.33"}, "3"), std::nullopt);
  EXPECT_EQ(AmountOnLeavingUnitCost({"3.3", "3.30"}, "3"), std::nullopt);
  EXPECT_EQ(AmountOnLeavingQuantity({"3", "3"}, "3.33"), std::nullopt);
  EXPECT_EQ(AmountOnLeavingQuantity({"3", "03"}, "3.33"), std::nullopt);
  EXPECT_EQ(UnitCostOnLeavingAmount({"10.00", "10"}, "3"), std::nullopt);
  EXPECT_EQ(AmountOnLeavingQuantity({"3", "6"}, "3.33"), "19.98");
}

// A field's text counted as the number at its start: "12abc" went in as 12.00 and "1.5" as
// a quantity of 1. A text that is not wholly a number counts as nothing typed, which the
// zero checks refuse with the field's message.
TEST(NumberEntryTest, AFieldCountsOnlyAWholeNumber) {
  EXPECT_EQ(FieldMoney("12.5"), 12.5);
  EXPECT_EQ(FieldMoney("-.5"), -0.5);
  EXPECT_EQ(FieldMoney("12abc"), 0);
  EXPECT_EQ(FieldMoney("0.004"), 0);
  EXPECT_EQ(FieldMoney("-"), 0);
  EXPECT_EQ(FieldQuantity("-5"), -5);
  EXPECT_EQ(FieldQuantity("1.5"), 0);
  EXPECT_EQ(FieldQuantity("-"), 0);
}

// ---- the main dialog's lines ----

_OPENING_ROW Row(int ledger, double money, int amount = 0) {
  _OPENING_ROW r;
  r.LedgerId = ledger;
  r.SumofMoney = money;
  r.Amount = amount;
  r.AccountName = "一号库";
  r.MemberName = "经办甲";
  r.BsRelationName = "华东商贸";
  r.InvtName = "螺丝钉";
  r.InvtModel = "M4";
  r.InvtUnit = "盒";
  return r;
}

// Each ledger names its detail line by what keys its rows: a wrong choice would show the
// storage area where the user looks for the relation.
TEST(PlatformLinesTest, DetailLinesAreNamedByWhatTheirLedgerKeeps) {
  _OPENING_ROW withRelation = Row(0, 1);
  withRelation.BsRelationId = 7;
  _OPENING_ROW memberOnly = Row(0, 1);
  memberOnly.MemberId = 3;
  _OPENING_ROW deferred = Row(0, 1);
  deferred.AmtPeriod = 12;
  const struct {
    int ledger;
    _OPENING_ROW row;
    const char* name;
    const char* note;
  } cases[] = {
      {LEDGER_CASH, Row(0, 1), "一号库", ""},
      {LEDGER_FIXED_ASSET, Row(0, 1), "一号库", ""},
      {LEDGER_DEFERRED, deferred, "一号库", "摊销期：12个月"},
      {LEDGER_RECEIVABLE, Row(0, 1), "华东商贸", ""},
      {LEDGER_PAYABLE, Row(0, 1), "华东商贸", ""},
      {LEDGER_OTHER_RECEIVABLE, withRelation, "华东商贸", ""},
      {LEDGER_OTHER_PAYABLE, memberOnly, "经办甲", ""},
      {LEDGER_CONSIGNED_OUT, Row(0, 50, 5), "华东商贸&螺丝钉[M4][盒]", "5 X 10.00"},
      {LEDGER_STOCK, Row(0, 100, 3), "螺丝钉[M4][盒]", "3 X 33.33"},
      {LEDGER_STOCK, Row(0, 100, 0), "螺丝钉[M4][盒]", "0 X "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ledger);
    EXPECT_EQ(DetailName(c.ledger, c.row), c.name);
    EXPECT_EQ(DetailNote(c.ledger, c.row), c.note);
  }
  EXPECT_EQ(ConsignedInCells(Row(LEDGER_CONSIGNED_IN, 0, 3)),
            (std::vector<std::string>{"华东商贸", "一号库", "螺丝钉[M4][盒]", "3"}));
}

class PlatformListTest : public ::testing::Test {
 protected:
  std::vector<LedgerEntry> ledgers = {
      {1, LEDGER_CASH, "库存现金", false, "现金"},
      {1, LEDGER_CONSIGNED_IN, "受托代销商品", false, ""},
      {1, LEDGER_STOCK, "库存商品", true, ""},
      {2, LEDGER_PAYABLE, "应付账款", false, ""},
      {4, LEDGER_PAID_IN_CAPITAL, "实收资本", false, ""},
      {4, LEDGER_CURRENT_PROFIT, "本年利润", false, ""},
      {8, 6001, "主营业务收入", false, ""},
  };
  std::map<int, std::vector<_OPENING_ROW>> rows = {
      {LEDGER_CASH, {Row(LEDGER_CASH, 0.1), Row(LEDGER_CASH, 0.2)}},
      {LEDGER_CONSIGNED_IN, {Row(LEDGER_CONSIGNED_IN, 0, 3)}},
      {LEDGER_STOCK, {Row(LEDGER_STOCK, 100, 10), Row(LEDGER_STOCK, -20.5, 2)}},
      {LEDGER_PAID_IN_CAPITAL, {Row(LEDGER_PAID_IN_CAPITAL, 1234.5)}},
      {LEDGER_CURRENT_PROFIT, {Row(LEDGER_CURRENT_PROFIT, 1), Row(LEDGER_CURRENT_PROFIT, 2)}},
  };
  PlatformList Lines(int style) {
    return PlatformLines(style, ledgers, [&](int ledger) { return rows[ledger]; });
  }
  static std::vector<std::string> Texts(const PlatformList& list) {
    std::vector<std::string> texts;
    for (const PlatformLine& l : list.lines) texts.push_back(l.text[0] + "|" + l.text[1] + "|" + l.text[2]);
    return texts;
  }
};

// Head sums and totals are added in cents (0.1 + 0.2 is 0.30, not 0.30000000000000004
// shown as 0.30 and compared as something else), detail lines appear only under an
// expanded ledger, and 1271 stays out of the asset list.
TEST_F(PlatformListTest, AssetHeadsSumTheirRowsAndOnlyExpandedLedgersShowDetails) {
  const PlatformList assets = Lines(1);
  EXPECT_EQ(Texts(assets),
            (std::vector<std::string>{"【库存现金】 合计：|0.30|", "【库存商品】 合计：|79.50|",
                                      "  螺丝钉[M4][盒]|100.00|10 X 10.00", "  螺丝钉[M4][盒]|-20.50|2 X -10.25"}));
  EXPECT_EQ(assets.TotalText(), "合计：79.80");
  EXPECT_EQ(assets.lines[0].kind, LineKind::kHead);
  EXPECT_EQ(assets.lines[3].kind, LineKind::kDetail);
  EXPECT_EQ(assets.lines[3].ledgerIndex, 2);
}

// An equity ledger shows its single row's money; two rows (which the server's key forbids)
// show 0.00 rather than a sum that was never entered as one balance.
TEST_F(PlatformListTest, EquityHeadsShowTheirOneRowElseZero) {
  ledgers[4].Expanded = ledgers[5].Expanded = true;
  const PlatformList equity = Lines(4);
  EXPECT_EQ(Texts(equity), (std::vector<std::string>{"【实收资本】 合计：|1234.50|", "【本年利润】 合计：|0.00|"}));
  EXPECT_EQ(equity.TotalText(), "合计：1234.50");
  EXPECT_EQ(Lines(2).TotalText(), "合计：0.00");
}

// A money that did not fit its answer field is no amount: its head and the total say so
// instead of adding a wrong number.
TEST_F(PlatformListTest, AMoneyThatDidNotFitMakesItsSumUnknown) {
  rows[LEDGER_CASH].push_back(Row(LEDGER_CASH, clientnet::kMoneyOverflow));
  const PlatformList assets = Lines(1);
  EXPECT_EQ(assets.lines[0].text[1], "######");
  EXPECT_EQ(assets.lines[1].text[1], "79.50");
  EXPECT_EQ(assets.TotalText(), "合计：######");
}

// The answer of 50241 lost for 现金: its head showed 0.00 and the assets' total 10,000.00 short
// (67,600.00 against 77,600.00), both read as what the books hold. A ledger whose rows did not
// come shows no money, and its list no total, whatever its style; the others are as they were.
TEST_F(PlatformListTest, ALedgerWhoseRowsDidNotComeShowsNoMoneyAndItsListNoTotal) {
  for (int lost : {LEDGER_CASH, LEDGER_PAID_IN_CAPITAL}) {
    SCOPED_TRACE(lost);
    const auto rowsOf = [&](int ledger) -> std::optional<std::vector<_OPENING_ROW>> {
      if (ledger == lost) return std::nullopt;
      return rows[ledger];
    };
    const int style = lost == LEDGER_CASH ? 1 : 4;
    const PlatformList list = PlatformLines(style, ledgers, rowsOf);
    ASSERT_GE(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[0].text[1], "");
    EXPECT_EQ(list.lines[1].text[1], style == 1 ? "79.50" : "0.00");
    EXPECT_EQ(list.TotalText(), "");
    EXPECT_EQ(PlatformLines(2, ledgers, rowsOf).TotalText(), "合计：0.00");
  }
}

// ---- the add checks ----

// Each goods dialog makes its checks in its own order: the first message the user meets
// must be the first missing input of that dialog, and a passing input sends the row.
TEST(LedgerFamiliesTest, GoodsChecksComeInEachDialogsOrder) {
  const auto messages = [](const GoodsLedgerKind& entry) {
    std::vector<std::string> seen;
    GoodsInput in;
    while (const char* refusal = GoodsRefusal(entry, in)) {
      seen.push_back(refusal);
      for (const GoodsCheckKind& c : entry.checks) {
        if (c.message != std::string(refusal)) continue;
        switch (c.check) {
          case GoodsCheck::kArea: in.areaChosen = true; break;
          case GoodsCheck::kGoods: in.goodsId = 30000001; break;
          case GoodsCheck::kQuantity: in.quantity = -2; break;
          case GoodsCheck::kAmount: in.amountText = "0.01"; break;
          case GoodsCheck::kRelation: in.relationChosen = true; break;
        }
      }
      if (seen.size() > 5) break;
    }
    return seen;
  };
  EXPECT_EQ(messages(kConsignOutGoodsKind),
            (std::vector<std::string>{"请选择委托库区！", "请选择需要添加的商品！", "初始委托数量不能为零！",
                                      "初始余额不能为零！", "请选择受托单位！"}));
  EXPECT_EQ(messages(kConsignInGoodsKind), (std::vector<std::string>{"请选择需要添加的商品！", "初始库存数量不能为零！",
                                                                     "请选择委托单位！", "请选择托管库区！"}));
  EXPECT_EQ(messages(kStockGoodsKind), (std::vector<std::string>{"请选择需要添加的商品！", "请选择所在库区！",
                                                                 "初始库存数量不能为零！", "初始余额不能为零！"}));
}

TEST(LedgerFamiliesTest, MoneyAndHoldingChecksComeInOrder) {
  EXPECT_STREQ(MoneyLedgerRefusal(KeyKind::kSubAccount, false, "0"), "请选择需要添加的明细科目名称！");
  EXPECT_STREQ(MoneyLedgerRefusal(KeyKind::kBsRelation, false, "0"), "请选择需要添加的明细科目！");
  EXPECT_STREQ(MoneyLedgerRefusal(KeyKind::kMemberOrRelation, true, "0"), "初始余额不能为零！");
  EXPECT_STREQ(MoneyLedgerRefusal(KeyKind::kMemberOrRelation, true, ""), "初始余额不能为零！");
  EXPECT_STREQ(MoneyLedgerRefusal(KeyKind::kMemberOrRelation, true, "1,000"), "金额格式不正确！");
  EXPECT_EQ(MoneyLedgerRefusal(KeyKind::kMemberOrRelation, true, "-0.01"), nullptr);

  EXPECT_STREQ(HoldingRefusal(kFixedAssetKind, false, false, 0, "0"), "请选择需要添加的固定资产项目！");
  EXPECT_STREQ(HoldingRefusal(kFixedAssetKind, true, false, 0, "0"), "请选择该项资产的管理负责成员！");
  EXPECT_STREQ(HoldingRefusal(kFixedAssetKind, true, true, 0, "0"), "数量不能为零！");
  EXPECT_STREQ(HoldingRefusal(kFixedAssetKind, true, true, 3, "-100"), "当前价值不能小于等于零！");
  EXPECT_EQ(HoldingRefusal(kFixedAssetKind, true, true, 3, "100"), nullptr);
  EXPECT_STREQ(HoldingRefusal(kDeferredItemKind, false, true, 0, "0.05"), "请选择需要添加的待摊项目！");
  EXPECT_STREQ(HoldingRefusal(kDeferredItemKind, true, false, 0, "0.05"), "请选择该项待摊项目的管理归属！");
  EXPECT_STREQ(HoldingRefusal(kDeferredItemKind, true, true, 0, "0"), "当前价值不能为零！");
  EXPECT_STREQ(HoldingRefusal(kDeferredItemKind, true, true, 0, "1e5"), "金额格式不正确！");
  EXPECT_EQ(HoldingRefusal(kDeferredItemKind, true, true, 0, "-0.05"), nullptr);  // a negative value is stored
}

// An amount too large to read (only a unit value times a quantity can make one: typing stops
// at twelve characters) was read as zero and told "初始余额不能为零！" or the ledger's zero or
// below-zero message, which sent the user looking for a zero. It is told it is out of range
// (the goods ledgers' cost amount too, which is a quantity times a unit cost as well).
TEST(LedgerFamiliesTest, AnAmountTooLargeToReadIsOutOfRangeNotZero) {
  const std::string tooLarge = "99999899999990000.01";  // 999999 x 99999999999.99
  struct Case {
    const char* name;
    const char* refusal;
  };
  const Case cases[] = {
      {"a money ledger", MoneyLedgerRefusal(KeyKind::kSubAccount, true, tooLarge)},
      {"a fixed asset", HoldingRefusal(kFixedAssetKind, true, true, 999999, tooLarge)},
      {"a deferred item", HoldingRefusal(kDeferredItemKind, true, true, 0, tooLarge)},
      {"stock goods", GoodsRefusal(kStockGoodsKind, {true, 30000001, 999999, tooLarge, false})},
      {"goods consigned out", GoodsRefusal(kConsignOutGoodsKind, {true, 30000001, 999999, tooLarge, true})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.refusal, "金额超出允许的范围！");
  }
}

// ---- the rows an add sends ----

// Kind C keeps the kind and the id apart: member 35 and relation 35 are two keys, each
// sent in its own field and deleted by it (packed into one integer, a member id of 35 and
// one of 1035 could meet, and a long id would not fit at all).
TEST(LedgerFamiliesTest, MemberOrRelationKeysGoIntoTheirOwnField) {
  _OPENING_ROW member = Row(LEDGER_OTHER_RECEIVABLE, 10);
  member.MemberId = 35;
  _OPENING_ROW relation = Row(LEDGER_OTHER_RECEIVABLE, 10);
  relation.BsRelationId = 35;
  const RowKey mk = RowKeyOf(KeyKind::kMemberOrRelation, member);
  const RowKey rk = RowKeyOf(KeyKind::kMemberOrRelation, relation);
  EXPECT_EQ(mk, (RowKey{KeyPart::kMember, 35}));
  EXPECT_EQ(rk, (RowKey{KeyPart::kBsRelation, 35}));
  const _OPENING_ROW m = KeyedRow(LEDGER_OTHER_RECEIVABLE, mk), r = KeyedRow(LEDGER_OTHER_RECEIVABLE, rk);
  EXPECT_EQ(std::vector<int>({m.SubId, m.MemberId, m.BsRelationId, m.InventoryId}), std::vector<int>({0, 35, 0, 0}));
  EXPECT_EQ(std::vector<int>({r.SubId, r.MemberId, r.BsRelationId, r.InventoryId}), std::vector<int>({0, 0, 35, 0}));
  EXPECT_EQ(MoneyRowName(KeyKind::kMemberOrRelation, member), "[企业成员]经办甲");
  EXPECT_EQ(MoneyRowName(KeyKind::kMemberOrRelation, relation), "[业务关系]华东商贸");
  EXPECT_EQ(RowKeyOf(KeyKind::kSubAccount, Row(LEDGER_CASH, 1)), (RowKey{KeyPart::kSubAccount, 0}));
}

// An opening of 6 units at 8,485.71 stored a salvage of 1,414.28 a unit (the quotient of the
// doubles is 1,414.2849999999999), a cent below the unit value of 1,414.285 that the register
// shows and the month-end reads: the unit value is divided in whole cents and rounded once, a
// half cent up.
TEST(LedgerFamiliesTest, AHoldingsUnitValueOfHalfACentRoundsUp) {
  const struct {
    int quantity;
    double value;
    const char* salvage;
  } cases[] = {{6, 8485.71, "1414.29"}, {2, 0.03, "0.02"}, {3, 100.00, "33.33"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(clientnet::MoneyText(HoldingRow(kFixedAssetKind, 16010001, 10000002, c.quantity, c.value).SalvageValue),
              c.salvage);
  }
}

// A fixed asset's unit value travels as its salvage value, rounded to cents; the goods
// rows carry the money only where their ledger has it.
TEST(LedgerFamiliesTest, RowsCarryTheNumbersTheirLedgerKeeps) {
  const _OPENING_ROW asset = HoldingRow(kFixedAssetKind, 16010001, 10000002, 3, 100);
  EXPECT_EQ(asset.LedgerId, LEDGER_FIXED_ASSET);
  EXPECT_EQ(asset.Amount, 3);
  EXPECT_EQ(clientnet::MoneyText(asset.SumofMoney), "100.00");
  EXPECT_EQ(clientnet::MoneyText(asset.SalvageValue), "33.33");
  const _OPENING_ROW deferred = HoldingRow(kDeferredItemKind, 14720001, 10000002, 3, -12.5);
  EXPECT_EQ(deferred.Amount, 0);
  EXPECT_EQ(deferred.SalvageValue, 0);
  EXPECT_EQ(clientnet::MoneyText(deferred.SumofMoney), "-12.50");

  const _OPENING_ROW in = GoodsRow(kConsignInGoodsKind, 14050001, 20000001, 30000001, 3, 99);
  EXPECT_EQ(in.SumofMoney, 0);
  EXPECT_EQ(in.BsRelationId, 20000001);
  const _OPENING_ROW stock = GoodsRow(kStockGoodsKind, 14050001, 20000001, 30000001, 3, 99);
  EXPECT_EQ(stock.BsRelationId, 0);
  EXPECT_EQ(clientnet::MoneyText(stock.SumofMoney), "99.00");
}

}  // namespace
}  // namespace velk::opening
