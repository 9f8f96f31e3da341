// What the verification dialogs show of a bill, without widgets: the quantity in the column
// of its direction (a row in the wrong column would have the keeper verify goods going the
// other way), red negatives, unit prices, the money total in cents and the row colours; and
// which dialog each pending page's business type opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "warehouse/verify/verify_bill_kinds.h"
#include "warehouse/verify/verify_bill_lines.h"
#include "wire/codes.h"

namespace velk::warehouse {
namespace {

using Cells = std::vector<std::string>;

_SAS_BILLROWREC Row(int type, int action, int amount, std::string money, std::string remark = "") {
  _SAS_BILLROWREC r;
  r.BusinessType = type;
  r.ActionType = action;
  r.AccountName = "一号库";
  r.InvtName = "螺丝钉";
  r.InvtModel = "M4";
  r.InvtUnit = "盒";
  r.Amount = amount;
  r.SumofMoney = std::move(money);
  r.Remark = std::move(remark);
  return r;
}

struct LineCase {
  const char* name;
  const VerifyBillKind& kind;
  _SAS_BILLROWREC row;
  Cells cells;
  std::vector<int> red;
};

TEST(VerifyBillLinesTest, DetailLinesPutEachQuantityInTheColumnOfItsDirection) {
  const std::vector<LineCase> cases = {
      {"purchase row", kVerifyPBill, Row(1, 1, 4, "10.00", "样品"),
       {"一号库", "螺丝钉", "M4", "盒", "4", "2.50", "10.00", "样品"}, {}},
      {"consigned goods turned purchase (action 3)", kVerifyPBill, Row(7, 3, 3, "10.00"),
       {"一号库", "螺丝钉", "M4", "盒", "3", "3.33", "10.00", ""}, {}},
      {"red-ink sales row: quantity and money red, price positive", kVerifyDBill, Row(2, 2, -2, "-5.00"),
       {"一号库", "螺丝钉", "M4", "盒", "-2", "2.50", "-5.00", ""}, {4, 6}},
      {"negative money alone", kVerifyDBill, Row(2, 2, 2, "-0.01"),
       {"一号库", "螺丝钉", "M4", "盒", "2", "-0.01", "-0.01", ""}, {6}},
      {"quantity 0 has no unit price", kVerifyPBill, Row(1, 1, 0, "3.00"),
       {"一号库", "螺丝钉", "M4", "盒", "0", "", "3.00", ""}, {}},
      {"a price below half a cent is 0.00, never -0.00", kVerifyDBill, Row(2, 2, -3, "0.01"),
       {"一号库", "螺丝钉", "M4", "盒", "-3", "0.00", "0.01", ""}, {4}},
      {"merge increase", kVerifySMBill, Row(3, 1, 5, "0.00"), {"一号库", "螺丝钉", "M4", "盒", "5", "", ""}, {}},
      {"split decrease", kVerifySMBill, Row(3, 2, 5, "0.00"), {"一号库", "螺丝钉", "M4", "盒", "", "5", ""}, {}},
      {"red loss", kVerifyPLBill, Row(4, 2, -1, "0.00"), {"一号库", "螺丝钉", "M4", "盒", "", "-1", ""}, {4, 5}},
      {"consignment received", kVerifyCIBill, Row(5, 1, 7, ""), {"一号库", "螺丝钉", "M4", "盒", "7", "", ""}, {}},
      {"consignment given back", kVerifyCIBill, Row(5, 2, 7, ""), {"一号库", "螺丝钉", "M4", "盒", "", "7", ""}, {}},
      {"consigned goods taken back", kVerifyCOBill, Row(6, 1, 2, ""), {"一号库", "螺丝钉", "M4", "盒", "2", "", ""}, {}},
      {"allocation out row", kVerifyABill, Row(9, 2, 6, ""), {"一号库", "螺丝钉", "M4", "盒", "", "6", ""}, {}},
      {"an unknown action shows no quantity", kVerifyABill, Row(9, 3, 6, ""), {"一号库", "螺丝钉", "M4", "盒", "", "", ""}, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetailCells(c.kind, c.row), c.cells);
    EXPECT_EQ(c.kind.columns.size(), c.cells.size());
    EXPECT_EQ(RedDetailColumns(c.kind, c.row), c.red);
  }
}

TEST(VerifyBillLinesTest, RowColoursRepeatEveryThreeLinesWithWhiteThird) {
  const std::vector<ui::COLORREF> sales = {DetailBackground(kVerifyDBill, 0), DetailBackground(kVerifyDBill, 1),
                                           DetailBackground(kVerifyDBill, 2), DetailBackground(kVerifyDBill, 3)};
  EXPECT_EQ(sales, (std::vector<ui::COLORREF>{ui::RGB(250, 245, 210), ui::RGB(252, 255, 230),
                                              ui::RGB(255, 255, 255), ui::RGB(250, 245, 210)}));
  EXPECT_EQ(DetailBackground(kVerifySMBill, 4), ui::RGB(255, 250, 236));
}

TEST(VerifyBillLinesTest, EachPendingTypeOpensItsDialogAndTheTurnedTypesGoWithTrade) {
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "CVerifyPBillDlg"},  {7, "CVerifyPBillDlg"},  {2, "CVerifyDBillDlg"},  {8, "CVerifyDBillDlg"},
      {3, "CVerifySMBillDlg"}, {4, "CVerifyPLBillDlg"}, {5, "CVerifyCIBillDlg"}, {6, "CVerifyCOBillDlg"},
      {9, "CVerifyABillDlg"},
  };
  for (const auto& [type, name] : cases) {
    SCOPED_TRACE(type);
    ASSERT_NE(VerifyKindOf(type), nullptr);
    EXPECT_STREQ(VerifyKindOf(type)->className, name);
  }
  EXPECT_EQ(VerifyKindOf(0), nullptr);
  EXPECT_EQ(VerifyKindOf(10), nullptr);
}

TEST(VerifyBillLinesTest, TheHeadComesFromTheFirstRow) {
  _SAS_BILLROWREC first = Row(6, 2, 1, "");
  first.MakerName = "制单乙";
  first.MakerStyle = 32;
  first.BsRlName = "华东商贸";
  first.OpName = "经办甲";
  first.OpStyle = 33;
  first.Descript = "寄售";
  const VerifyHead h = HeadOf(first);
  EXPECT_EQ(h.maker + "|" + std::to_string(h.makerStyle) + "|" + h.relation + "|" + h.person + "|" +
                std::to_string(h.personStyle) + "|" + h.summary,
            "制单乙|32|华东商贸|经办甲|33|寄售");
}

}  // namespace
}  // namespace velk::warehouse
