// The verified-bill page's list logic without widgets: the cells and colours of verified
// rows, the run of rows that make one bill, the reversal rows of a red-ink bill, the period's
// date rule and the page combo.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "billcommon/verified_bill_rows.h"
#include "clientnet/business_colors.h"
#include "wire/codes.h"

namespace velk::billcommon {
namespace {

using clientnet::_SAS_BILLROWREC;
using clientnet::_SAS_STOCKBILLREC;

constexpr ui::COLORREF kNone = 0xFFFFFFFF;

// The colour of a column's text; kNone when it has none.
ui::COLORREF ColorOf(const RowCells& cells, int column) {
  for (const auto& [c, color] : cells.textColors)
    if (c == column) return color;
  return kNone;
}

_SAS_STOCKBILLREC Verified(int type, int action, int amount, const std::string& money) {
  _SAS_STOCKBILLREC r;
  r.BillId = "202403000007002";
  r.BusinessType = type;
  r.ActionType = action;
  r.Amount = amount;
  r.SumofMoney = money;
  r.AccountName = "一号库";
  r.InvtName = "螺丝钉";
  r.VerifyName = "保管丙";
  r.MakerName = "admin";
  return r;
}

struct VerifiedCase {
  int type;
  int action;
  int amount;
  const char* money;
  const char* business;    // column 2
  ui::COLORREF color;      // of column 2
  const char* in;          // column 8
  const char* out;         // column 9
  const char* price;       // column 10
  const char* shownMoney;  // column 11
  bool redQuantity;
  bool redMoney;
};

// Every type in each direction: the quantity in the column of its direction (in both for a
// consigned-goods bill turned purchase or sale), money only for trade bills, and red for
// what is negative, so a red-ink row of a verified bill shows as one.
TEST(VerifiedBillRowsTest, VerifiedRowsShowTheirBusinessQuantityAndMoneyByTypeAndDirection) {
  const ui::COLORREF g = clientnet::kInColor, b = clientnet::kOutColor;
  const std::vector<VerifiedCase> cases = {
      {1, 1, 5, "100.00", "采购入库", g, "5", "", "20.00", "100.00", false, false},
      {1, 2, 5, "100.00", "采购入库", g, "5", "", "20.00", "100.00", false, false},
      {1, 1, -5, "-100.00", "采购入库", g, "-5", "", "20.00", "-100.00", true, true},
      {2, 2, 3, "10.00", "销售出库", b, "", "3", "3.33", "10.00", false, false},
      {3, 1, 2, "0.00", "拆并入库", g, "2", "", "", "", false, false},
      {3, 2, 2, "0.00", "拆并出库", b, "", "2", "", "", false, false},
      {3, 3, 2, "0.00", "", kNone, "", "", "", "", false, false},
      {4, 1, 1, "0.00", "商品增益", g, "1", "", "", "", false, false},
      {4, 2, -1, "0.00", "商品减损", b, "", "-1", "", "", true, false},
      {5, 1, 4, "0.00", "商品受托", g, "4", "", "", "", false, false},
      {5, 2, 4, "0.00", "受托返还", b, "", "4", "", "", false, false},
      {6, 1, 4, "0.00", "委托返还", g, "4", "", "", "", false, false},
      {6, 2, 4, "0.00", "商品委托", b, "", "4", "", "", false, false},
      {7, 3, 2, "16.00", "受托转采购", g, "2", "2", "8.00", "16.00", false, false},
      {8, 3, 2, "24.00", "委托转销售", b, "2", "2", "12.00", "24.00", false, false},
      {9, 1, 6, "0.00", "调拨入库", g, "6", "", "", "", false, false},
      {9, 2, 6, "0.00", "调拨出库", b, "", "6", "", "", false, false},
      {1, 1, 0, "0.00", "采购入库", g, "0", "", "", "0.00", false, false},  // no price of nothing
  };
  for (const VerifiedCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " action " << c.action << " amount " << c.amount);
    const RowCells cells = VerifiedRowCells(Verified(c.type, c.action, c.amount, c.money));
    ASSERT_EQ(cells.texts.size(), 18u);
    EXPECT_EQ(cells.texts[0], "202403000007-002");
    EXPECT_EQ(cells.texts[2], c.business);
    EXPECT_EQ(ColorOf(cells, 2), c.color);
    EXPECT_EQ(cells.texts[8], c.in);
    EXPECT_EQ(cells.texts[9], c.out);
    EXPECT_EQ(cells.texts[10], c.price);
    EXPECT_EQ(cells.texts[11], c.shownMoney);
    EXPECT_EQ(ColorOf(cells, 8) == clientnet::kRedColor && ColorOf(cells, 9) == clientnet::kRedColor, c.redQuantity);
    EXPECT_EQ(ColorOf(cells, 11) == clientnet::kRedColor, c.redMoney);
    EXPECT_EQ(cells.texts[14], "保管丙");
  }
  EXPECT_EQ(InvtColumns().size(), 18u);
  EXPECT_EQ(BusinessTypeOfIndex(7), 9);
  EXPECT_EQ(BusinessTypeOfIndex(3), 3);
}

// A bill is the run of adjacent rows with its number, whichever of its rows is hit, up to
// the list's first and last rows.
TEST(VerifiedBillRowsTest, ABillIsTheRunOfRowsWithItsNumber) {
  const std::vector<std::string> ids = {"24030400001001", "24030400002001", "24030400002002", "24030400002003",
                                        "24030400003001"};
  using Run = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(BillRunOf(ids, 2, 11), Run(1, 3));
  EXPECT_EQ(BillRunOf(ids, 1, 11), Run(1, 3));
  EXPECT_EQ(BillRunOf(ids, 0, 11), Run(0, 0));
  EXPECT_EQ(BillRunOf(ids, 4, 11), Run(4, 4));
  EXPECT_EQ(BillRunOf(ids, 4, 10), Run(0, 4));
}

// A red-ink row undoes its verified row exactly and names it; the head comes from the bill's
// first shown row, whichever row was hit.
TEST(VerifiedBillRowsTest, ReversalRowsNegateQuantityAndMoneyExactlyAndNameTheRowTheyReverse) {
  _SAS_STOCKBILLREC first = Verified(1, 1, 5, "100.00");
  first.BillId = "202403000007001";
  first.OpId = 12;
  first.OpName = "经办甲";
  first.OpStyle = 33;
  first.BsRlId = 40;
  first.BsRlName = "北方工厂";
  first.PaymentMode = 4;
  first.MakerId = 3;
  _SAS_STOCKBILLREC second = Verified(1, 1, 3, "0.00");
  second.SubId = 14050002;
  second.InvtId = 30000002;
  second.OpName = "别人";
  const std::vector<_SAS_BILLROWREC> rows = ReversalRows({first, second}, 0, 1);
  ASSERT_EQ(rows.size(), 2u);
  const _SAS_BILLROWREC& r = rows[1];
  EXPECT_EQ(r.BillId, "");
  EXPECT_EQ(r.OpId, 12);
  EXPECT_EQ(r.OpName, "经办甲");
  EXPECT_EQ(r.OpStyle, 33);
  EXPECT_EQ(r.MakerId, 0);
  EXPECT_EQ(r.MakerName, "");
  EXPECT_EQ(r.BsRlId, 40);
  EXPECT_EQ(r.PaymentMode, 4);
  EXPECT_EQ(r.BusinessType, 1);
  EXPECT_EQ(r.ActionType, 1);
  EXPECT_EQ(r.SubId, 14050002);
  EXPECT_EQ(r.InvtId, 30000002);
  EXPECT_EQ(r.Descript, "冲202403000007号单");
  EXPECT_EQ(r.Remark, "冲202403000007002号");
  EXPECT_EQ(r.Amount, -3);
  EXPECT_EQ(r.SumofMoney, "0.00");
  EXPECT_EQ(r.ReverseId, "202403000007002");
  EXPECT_EQ(rows[0].Amount, -5);
  EXPECT_EQ(rows[0].SumofMoney, "-100.00");
  EXPECT_EQ(ReversalRows({first, second}, 1, 1).front().OpName, "别人");

  const std::vector<std::pair<const char*, const char*>> money = {
      {"100.00", "-100.00"}, {"-0.01", "0.01"}, {"0.00", "0.00"}, {"", "0.00"}, {"-12345678.90", "12345678.90"}};
  for (const auto& [in, out] : money) EXPECT_EQ(NegatedMoney(in), out) << in;
  EXPECT_FALSE(MayReverseSingleRow(wire::BT_SPLITMERGE));
  EXPECT_FALSE(MayReverseSingleRow(wire::BT_ALLOCATION));
  EXPECT_TRUE(MayReverseSingleRow(wire::BT_PROFITLOSS));
}

clock::DateTime Day(int y, int m, int d) {
  clock::DateTime t;
  clock::MakeDate(y, m, d, t);
  return t;
}

struct PeriodCase {
  const char* what;
  enum { kFrom, kTo, kAnswer } step;
  clock::DateTime from, to;          // after the user's change
  clock::DateTime wantFrom, wantTo;  // after the rule
  int status, page, pageCount;       // an answer
  PageCombo combo;
};

// The period stays in one year (its year chooses the data set), moved by the control the
// user did not touch; the page combo follows the answer, and an empty answer leaves it empty
// so that the next query asks for page 0.
TEST(VerifiedBillRowsTest, ThePeriodStaysInOneYearAndThePageComboFollowsTheAnswer) {
  const std::vector<PeriodCase> cases = {
      {"from into another year", PeriodCase::kFrom, Day(2023, 11, 20), Day(2024, 3, 4), Day(2023, 11, 20),
       Day(2023, 11, 30)},
      {"from after to", PeriodCase::kFrom, Day(2024, 2, 10), Day(2024, 1, 31), Day(2024, 2, 10), Day(2024, 2, 29)},
      {"from inside the period", PeriodCase::kFrom, Day(2024, 1, 5), Day(2024, 3, 4), Day(2024, 1, 5), Day(2024, 3, 4)},
      {"to into another year", PeriodCase::kTo, Day(2024, 3, 4), Day(2025, 2, 14), Day(2025, 2, 1), Day(2025, 2, 14)},
      {"to before from", PeriodCase::kTo, Day(2024, 3, 4), Day(2024, 1, 15), Day(2024, 1, 1), Day(2024, 1, 15)},
      {"to equal to from", PeriodCase::kTo, Day(2024, 3, 4), Day(2024, 3, 4), Day(2024, 3, 4), Day(2024, 3, 4)},
      {"answer of page 2 of 3", PeriodCase::kAnswer, {}, {}, {}, {}, 200, 2, 3, {3, 1}},
      {"empty answer", PeriodCase::kAnswer, {}, {}, {}, {}, 0, 0, 0, {0, -1}},
      {"failed query", PeriodCase::kAnswer, {}, {}, {}, {}, -1, 0, 0, {1, 0}},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.step == PeriodCase::kAnswer) {
      const PageCombo combo = PageComboAfter(c.status, c.page, c.pageCount);
      EXPECT_EQ(combo.items, c.combo.items);
      EXPECT_EQ(combo.selected, c.combo.selected);
      continue;
    }
    const DateRange r =
        c.step == PeriodCase::kFrom ? AfterFromDateChange({c.from, c.to}) : AfterToDateChange({c.from, c.to});
    EXPECT_EQ(clock::FormatDate(r.from), clock::FormatDate(c.wantFrom));
    EXPECT_EQ(clock::FormatDate(r.to), clock::FormatDate(c.wantTo));
  }
  EXPECT_EQ(WantedPage(-1), 0);
}

}  // namespace
}  // namespace velk::billcommon
