// How a voucher line is shown and totalled, and how a posted voucher is turned into its
// reversal: the texts both voucher dialogs show, without widgets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "finance/shell/voucher_display.h"
#include "finance/shell/voucher_reversal.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using clientnet::_VOUCHERLINE;

_VOUCHERLINE Named(int ledger, int side, int amount, double money) {
  _VOUCHERLINE l{.TabId = 1,
                 .LedgerId = ledger,
                 .LedgerName = "科目",
                 .SubId = 77,
                 .SubName = "明细",
                 .MemberId = 5,
                 .MemberName = "张三",
                 .BsRelationId = 9,
                 .BsRelationName = "华东商贸",
                 .InventoryName = "螺丝钉",
                 .InventoryModel = "M4",
                 .InventoryUnit = "盒"};
  l.ActionType = side;
  l.Amount = amount;
  l.SumofMoney = money;
  l.Remark = "备注";
  return l;
}

// Columns 1 and 2 name what the ledger is kept by: a sub-account, a partner, a member or
// goods. A wrong rule shows the bookkeeper another account than the one posted.
TEST(VoucherDisplayTest, TheSecondAndThirdColumnsFollowTheLedger) {
  struct Case {
    int ledger;
    int sub;
    int member;
    const char* second;
    const char* third;
  };
  const Case cases[] = {
      {1001, 77, 5, "明细", ""},
      {1405, 77, 5, "明细", "螺丝钉[M4][盒]"},
      {1261, 77, 5, "华东商贸", "螺丝钉[M4][盒]"},
      {1601, 77, 5, "明细", "张三"},
      {6601, 77, 5, "明细", "张三"},
      {6001, 10000002, 5, "明细", "螺丝钉[M4][盒]"},
      {6401, 10000004, 5, "明细", "螺丝钉[M4][盒]"},
      {6001, 10000001, 5, "明细", ""},
      {1122, 77, 5, "华东商贸", ""},
      {2203, 77, 5, "华东商贸", ""},
      {1221, 77, 5, "张三", ""},
      {1221, 77, 0, "华东商贸", ""},
      {2241, 77, 0, "华东商贸", ""},
      {4001, 77, 5, "", ""},
  };
  for (const Case& c : cases) {
    _VOUCHERLINE l = Named(c.ledger, wire::ACTION_DEBIT, 0, 1);
    l.SubId = c.sub;
    l.MemberId = c.member;
    const auto cells = VoucherLineCells(l);
    EXPECT_EQ(cells[1], c.second) << c.ledger << "/" << c.sub;
    EXPECT_EQ(cells[2], c.third) << c.ledger << "/" << c.sub;
  }
}

// The side decides the columns; a zero quantity leaves its column empty; every side but 1 is
// credit; money never shows "-0.00".
TEST(VoucherDisplayTest, QuantityAndMoneyGoToTheColumnsOfTheirSide) {
  struct Case {
    int side;
    int amount;
    double money;
    std::array<const char*, 4> columns;  // 3 to 6
  };
  const Case cases[] = {
      {1, 3, 12.5, {"3", "12.50", "", ""}}, {1, 0, 12.5, {"", "12.50", "", ""}},
      {2, 0, 7, {"", "", "", "7.00"}},      {2, -4, -1.234, {"", "", "-4", "-1.23"}},
      {0, 1, 0.004, {"", "", "1", "0.00"}}, {1, 0, -0.001, {"", "0.00", "", ""}},
  };
  for (const Case& c : cases) {
    const auto cells = VoucherLineCells(Named(1001, c.side, c.amount, c.money));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cells[3 + i], c.columns[i]) << c.side << " " << c.money << " col " << 3 + i;
    EXPECT_EQ(cells[0], "科目");
    EXPECT_EQ(cells[7], "备注");
  }
}

// Totals add whole cents of the selected sub-number only: 0.10 + 0.20 is 0.30 exactly, and
// another sub-number's lines never leak in.
TEST(VoucherDisplayTest, TotalsAreTheSelectedSubNumbersInCents) {
  VoucherLines lines = {Named(1001, 1, 0, 0.10), Named(1001, 1, 0, 0.20), Named(1002, 2, 0, 0.30)};
  lines.push_back(Named(1002, 1, 0, 99));
  lines.back().TabId = 2;
  const SideTotals one = TotalsOfTab(lines, 1);
  EXPECT_EQ(one.debitCents, 30);
  EXPECT_EQ(one.creditCents, 30);
  EXPECT_EQ(CentsText(one.debitCents), "0.30");
  EXPECT_EQ(TotalsOfTab(lines, 2).debitCents, 9900);
  EXPECT_EQ(LastTabOf(lines), 2);
  EXPECT_EQ(LastTabOf({}), 0);
  EXPECT_EQ(TabText(3), "凭证分号-3");
}

// The reversal: all lines of all sub-numbers, quantity and money negated (a zero stays a
// plain zero), the side kept, bit 2 flipped only on bill lines, the original's id as
// ReverseId and the summary naming it. A wrong flag bit books the bill again instead of
// giving it back; "-0.00" would be sent as a money text the server reads as another value.
TEST(VoucherReversalTest, EveryLineIsNegatedAndPointsAtTheOriginal) {
  VoucherLines posted;
  for (int tab = 1; tab <= 3; ++tab) {
    _VOUCHERLINE l = Named(1405, tab == 2 ? 2 : 1, tab == 3 ? 0 : 5, tab == 3 ? 0.0 : 123.45);
    l.TabId = static_cast<std::uint8_t>(tab);
    l.VoucherId = "202403000017";
    l.Flag = 1;
    l.BillId = tab == 1 ? "202403000002001" : "";
    posted.push_back(l);
  }
  const VoucherLines r = ReversalOf(posted);
  ASSERT_EQ(r.size(), 3u);
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].Descript, "冲正202403-000017号");
    EXPECT_EQ(r[i].ReverseId, "202403000017");
    EXPECT_EQ(r[i].VoucherId, "202403000017");
    EXPECT_EQ(r[i].TabId, posted[i].TabId);
    EXPECT_EQ(r[i].ActionType, posted[i].ActionType);
    EXPECT_EQ(r[i].Amount, -posted[i].Amount);
  }
  EXPECT_EQ(r[0].SumofMoney, -123.45);
  EXPECT_EQ(r[0].Flag, 3);  // a bill line: bit 2 flipped
  EXPECT_EQ(r[1].Flag, 1);  // no bill: kept
  EXPECT_EQ(r[2].Amount, 0);
  EXPECT_FALSE(std::signbit(r[2].SumofMoney));
  EXPECT_EQ(ReversalOf({}).size(), 0u);
}

}  // namespace
}  // namespace velk::finance
