// The rows and choices of the bill-selection dialog without widgets: what each business type
// shows, which menu commands it allows, and the three ways of choosing lines with their
// refusals.
#include "finance/shell/bill_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velk::finance {
namespace {

_SAS_STOCKBILLREC Line(std::string billId, int type, int action, int goods, int amount, std::string money = "0.00",
                       std::string verifyTime = "2024-03-05 09:00:00") {
  _SAS_STOCKBILLREC l;
  l.BillId = std::move(billId);
  l.BusinessType = type;
  l.ActionType = action;
  l.InvtId = goods;
  l.Amount = amount;
  l.SumofMoney = std::move(money);
  l.VerifyTime = std::move(verifyTime);
  return l;
}

constexpr const char* kFinDate = "2024-03-05";

// The type text, its colour and the quantity columns decide what the bookkeeper believes a
// line does to stock: a sale shown under "入库数量" or a transfer-out in green reads as the
// opposite movement. Prices only mean something for trade bills.
TEST(BillRowViewTest, EachBusinessTypeShowsItsTextColourQuantityColumnAndPrice) {
  struct Case {
    int type, action;
    const char* text;
    COLORREF color;
    const char* in;
    const char* out;
    const char* price;
    const char* money;
  };
  const Case cases[] = {
      {1, 1, "采购入库", kInColor, "4", "", "12.50", "50.00"},
      {1, 2, "采购入库", kInColor, "4", "", "12.50", "50.00"},
      {2, 2, "销售出库", kOutColor, "", "4", "12.50", "50.00"},
      {3, 1, "拆并入库", kInColor, "4", "", "", ""},
      {3, 2, "拆并出库", kOutColor, "", "4", "", ""},
      {4, 1, "商品增益", kInColor, "4", "", "", ""},
      {4, 2, "商品减损", kOutColor, "", "4", "", ""},
      {5, 1, "商品受托", kInColor, "4", "", "", ""},
      {5, 2, "受托返还", kOutColor, "", "4", "", ""},
      {6, 1, "委托返还", kInColor, "4", "", "", ""},
      {6, 2, "商品委托", kOutColor, "", "4", "", ""},
      {7, 3, "受托转采购", kInColor, "4", "4", "12.50", "50.00"},
      {8, 3, "委托转销售", kOutColor, "4", "4", "12.50", "50.00"},
      {9, 1, "调拨入库", kInColor, "4", "", "", ""},
      {9, 2, "调拨出库", kOutColor, "", "4", "", ""},
      {9, 3, "", 0, "", "", "", ""},
      {10, 1, "", 0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " action " << c.action);
    const BillRowView v = ViewOfBillLine(Line("202403000001002", c.type, c.action, 7, 4, "50.00"));
    EXPECT_EQ(v.cells[0], "202403000001-002");
    EXPECT_EQ(v.cells[2], c.text);
    EXPECT_EQ(v.hasTypeColor, *c.text != '\0');
    if (v.hasTypeColor) {
      EXPECT_EQ(v.typeColor, c.color);
    }
    EXPECT_EQ(v.cells[kInColumn], c.in);
    EXPECT_EQ(v.cells[kOutColumn], c.out);
    EXPECT_EQ(v.cells[10], c.price);
    EXPECT_EQ(v.cells[kMoneyColumn], c.money);
  }
}

// Red ink: a returned purchase must stand out in red in the quantity and money columns, and
// its unit price is positive again; a line of quantity 0 has no unit price to show (not
// "inf" or "nan"), and the money keeps the server's text.
TEST(BillRowViewTest, RedInkLinesShowRedAndAZeroQuantityHasNoUnitPrice) {
  struct Case {
    int amount;
    const char* money;
    const char* price;
    bool redAmount, redMoney;
  };
  const Case cases[] = {
      {-3, "-36.00", "12.00", true, true}, {3, "-36.00", "-12.00", false, true}, {0, "5.00", "", false, false},
      {3, "0.00", "0.00", false, false},   {-3, "0.00", "0.00", true, false},  // never "-0.00"
      {3, "10.00", "3.33", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " " << c.money);
    const BillRowView v = ViewOfBillLine(Line("202403000001001", 1, 1, 7, c.amount, c.money));
    EXPECT_EQ(v.cells[10], c.price);
    EXPECT_EQ(v.cells[kMoneyColumn], c.money);
    EXPECT_EQ(v.negativeAmount, c.redAmount);
    EXPECT_EQ(v.negativeMoney, c.redMoney);
  }
}

TEST(BillRowViewTest, RowBackgroundsCycleThroughThreeColours) {
  EXPECT_EQ(RowBackground(0), 0xEBEDE1u);
  EXPECT_EQ(RowBackground(1), 0xF7F9EDu);
  EXPECT_EQ(RowBackground(2), 0xFFFFFFu);
  EXPECT_EQ(RowBackground(3), 0xEBEDE1u);
}

// A split/merge must be booked whole and a transfer only as out/in pairs: the menu must not
// offer the other ways for those types.
TEST(BillMenuTest, TheMenuOffersOnlyTheCommandsATypeAllows) {
  struct Case {
    int type;
    bool single, whole, paired;
  };
  const Case cases[] = {{1, true, true, false}, {2, true, true, false}, {3, false, true, false},
                        {4, true, true, false}, {6, true, true, false}, {9, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(IsBillCommandEnabled(c.type, ID_SELECT_SINGLE_LINE), c.single);
    EXPECT_EQ(IsBillCommandEnabled(c.type, ID_SELECT_WHOLE_BILL), c.whole);
    EXPECT_EQ(IsBillCommandEnabled(c.type, ID_SELECT_PAIRED_LINES), c.paired);
  }
}

// A bill verified after the financial day would be booked on a day before its stock moved:
// every command refuses it, the whole-bill command looking at the row clicked only.
TEST(BillChoiceTest, ALineVerifiedAfterTheFinancialDayIsRefusedByEveryCommand) {
  const std::vector<_SAS_STOCKBILLREC> lines = {
      Line("202403000001001", 9, 2, 7, 5, "0.00", "2024-03-05 23:59:59"),
      Line("202403000002001", 9, 1, 7, 5, "0.00", "2024-03-06 00:00:01"),
  };
  EXPECT_EQ(ChooseSingleLine(lines, 1, kFinDate).status, ChoiceStatus::kTooLate);
  EXPECT_EQ(ChooseWholeBill(lines, 1, kFinDate).status, ChoiceStatus::kTooLate);
  EXPECT_EQ(ChoosePairedLines(lines, {0, 1}, kFinDate).status, ChoiceStatus::kTooLate);
  EXPECT_STREQ(MessageOf(ChoiceStatus::kTooLate), kLateBillText);
  EXPECT_EQ(ChooseSingleLine(lines, 0, kFinDate).rows, std::vector<int>{0});
  EXPECT_EQ(ChooseSingleLine(lines, -1, kFinDate).status, ChoiceStatus::kNothing);
}

// The whole bill is every line with the clicked line's 12-character number, found from any
// row of it; its neighbours' lines stay out.
TEST(BillChoiceTest, AWholeBillIsEveryLineOfTheClickedLinesBill) {
  const std::vector<_SAS_STOCKBILLREC> lines = {
      Line("202403000001001", 3, 2, 7, 2), Line("202403000002001", 3, 2, 7, 4), Line("202403000002002", 3, 1, 8, 1),
      Line("202403000002003", 3, 1, 9, 1), Line("202403000003001", 3, 1, 9, 1),
  };
  for (int mark : {1, 2, 3}) EXPECT_EQ(ChooseWholeBill(lines, mark, kFinDate).rows, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ChooseWholeBill(lines, 0, kFinDate).rows, std::vector<int>{0});
  EXPECT_EQ(ChooseWholeBill(lines, 4, kFinDate).rows, std::vector<int>{4});
  EXPECT_EQ(ChooseWholeBill(lines, 5, kFinDate).status, ChoiceStatus::kNothing);
}

// The transfer voucher reads the choice as consecutive (out, in) pairs of one goods and
// quantity; anything else must be refused here with the messages, never half returned.
TEST(BillChoiceTest, PairedLinesComeBackAsOutInPairsOrAreRefused) {
  const std::vector<_SAS_STOCKBILLREC> lines = {
      Line("202403000001001", 9, 2, 1, 5),  // 0 out A 5
      Line("202403000001002", 9, 2, 2, 3),  // 1 out B 3
      Line("202403000001003", 9, 1, 2, 3),  // 2 in B 3
      Line("202403000001004", 9, 1, 1, 5),  // 3 in A 5
      Line("202403000001005", 9, 1, 2, 4),  // 4 in B 4
      Line("202403000001006", 9, 1, 1, 5),  // 5 in A 5
  };
  struct Case {
    std::vector<int> selected;
    ChoiceStatus status;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {{0, 1, 2, 3}, ChoiceStatus::kChosen, {0, 3, 1, 2}},
      {{0, 2}, ChoiceStatus::kUnpaired, {}},  // other goods
      {{1, 4}, ChoiceStatus::kUnpaired, {}},  // other quantity
      {{3, 5}, ChoiceStatus::kUnpaired, {}},  // no out line
      {{0, 1, 2}, ChoiceStatus::kOddCount, {}},
      {{}, ChoiceStatus::kOddCount, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.selected));
    const BillChoice choice = ChoosePairedLines(lines, c.selected, kFinDate);
    EXPECT_EQ(choice.status, c.status);
    EXPECT_EQ(choice.rows, c.rows);
  }
  EXPECT_STREQ(MessageOf(ChoiceStatus::kUnpaired), kUnpairedText);
  EXPECT_STREQ(MessageOf(ChoiceStatus::kOddCount), kOddSelectionText);
}

}  // namespace
}  // namespace velk::finance
