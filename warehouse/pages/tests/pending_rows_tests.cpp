// What the pending-bill pages show, without widgets: each layout's cells (a shifted cell
// puts a relation under "摘要说明"), the type texts and their colours, red negatives, the tab
// texts of the page and of the sheet, and the rows a double-click hands to the verification
// dialog (a whole bill from any of its lines, or one line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "warehouse/pages/pending_rows.h"

namespace velk::warehouse {
namespace {

using Cells = std::vector<std::string>;

_SAS_BILLROWREC Row(const std::string& id, int type, int action, int amount, std::string money) {
  _SAS_BILLROWREC r;
  r.BillId = id;
  r.BusinessType = type;
  r.ActionType = action;
  r.AccountName = "一号库";
  r.BsRlName = "华东商贸";
  r.OpName = "经办甲";
  r.Descript = "摘要";
  r.InvtName = "螺丝钉";
  r.InvtModel = "M4";
  r.InvtUnit = "盒";
  r.Amount = amount;
  r.SumofMoney = std::move(money);
  r.Remark = "备";
  r.MakerName = "制单乙";
  r.MakeTime = "2024-03-04 09:00:00";
  return r;
}

struct CellCase {
  const char* name;
  const PendingPageKind& kind;
  _SAS_BILLROWREC row;
  Cells cells;
  std::optional<ui::COLORREF> typeColour;
  std::vector<int> red;
};

TEST(PendingRowsTest, EachLayoutPutsEveryFieldInItsColumn) {
  constexpr ui::COLORREF green = ui::RGB(0, 128, 0), blue = ui::RGB(0, 0, 192), navy = ui::RGB(0, 0, 128);
  const std::vector<CellCase> cases = {
      {"purchase",
       kPendingPBill,
       Row("24030400001001", 1, 1, 4, "10.00"),
       {"24030400001-001", "一号库", "商品采购", "华东商贸", "经办甲", "摘要", "螺丝钉", "M4", "盒", "4", "2.50",
        "10.00", "备", "制单乙", "2024-03-04 09:00:00"},
       green,
       {}},
      {"consigned goods turned purchase",
       kPendingPBill,
       Row("24030400001001", 7, 3, 3, "9.00"),
       {"24030400001-001", "一号库", "受托转采购", "华东商贸", "经办甲", "摘要", "螺丝钉", "M4", "盒", "3", "3.00",
        "9.00", "备", "制单乙", "2024-03-04 09:00:00"},
       green,
       {}},
      {"red-ink sale: quantity and money red",
       kPendingDBill,
       Row("24030400002003", 8, 3, -2, "-6.00"),
       {"24030400002-003", "一号库", "委托转销售", "华东商贸", "经办甲", "摘要", "螺丝钉", "M4", "盒", "-2", "3.00",
        "-6.00", "备", "制单乙", "2024-03-04 09:00:00"},
       blue,
       {9, 11}},
      {"another type on the sales page: no text, navy, quantity 0 has no price",
       kPendingDBill,
       Row("24030400002001", 5, 1, 0, "1.00"),
       {"24030400002-001", "一号库", "", "华东商贸", "经办甲", "摘要", "螺丝钉", "M4", "盒", "0", "", "1.00", "备",
        "制单乙", "2024-03-04 09:00:00"},
       navy,
       {}},
      {"consignment in, given back",
       kPendingCIBill,
       Row("24030400003001", 5, 2, 2, "0.00"),
       {"24030400003-001", "一号库", "受托返还", "华东商贸", "经办甲", "螺丝钉", "M4", "盒", "2", "摘要", "备",
        "制单乙", "2024-03-04 09:00:00"},
       blue,
       {}},
      {"consignment out, red",
       kPendingCOBill,
       Row("24030400003002", 6, 2, -1, "0.00"),
       {"24030400003-002", "一号库", "商品委托", "华东商贸", "经办甲", "螺丝钉", "M4", "盒", "-1", "摘要", "备",
        "制单乙", "2024-03-04 09:00:00"},
       blue,
       {8}},
      {"split/merge increase",
       kPendingSMBill,
       Row("24030400004001", 3, 1, 5, "0.00"),
       {"24030400004-001", "一号库", "拆并增加", "经办甲", "螺丝钉", "M4", "盒", "5", "摘要", "备", "制单乙",
        "2024-03-04 09:00:00"},
       green,
       {}},
      {"an unknown action on the allocation page: no text, no colour",
       kPendingABill,
       Row("24030400005001", 9, 0, -3, "0.00"),
       {"24030400005-001", "一号库", "", "经办甲", "螺丝钉", "M4", "盒", "-3", "摘要", "备", "制单乙",
        "2024-03-04 09:00:00"},
       std::nullopt,
       {7}},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PendingCells(c.kind, c.row), c.cells);
    EXPECT_EQ(c.kind.Columns().size(), c.cells.size());
    EXPECT_EQ(TypeCellColour(c.kind, c.row), c.typeColour);
    EXPECT_EQ(RedPendingColumns(c.kind, c.row), c.red);
  }
}

// A count that failed showed "[-1]" on the sheet and a refill that failed "[0]" on the page,
// both read as numbers of rows; then the caption alone, which looks like a tab never
// counted: without a count the tab says "[?]".
TEST(PendingRowsTest, ATabWithoutACountSaysItsCountFailed) {
  EXPECT_EQ(TabText(kPendingPBill, 3), "待核购入[3]");
  EXPECT_EQ(TabText(kPendingCOBill, 0), "待核委托[0]");
  EXPECT_EQ(TabText(kPendingSMBill, 12), "待核拆并[12]");
  EXPECT_EQ(TabText(kPendingABill, std::nullopt), "待核调拨[?]");
}

std::vector<_SAS_BILLROWREC> Bills(std::initializer_list<const char*> ids) {
  std::vector<_SAS_BILLROWREC> rows;
  for (const char* id : ids) rows.push_back(Row(id, 3, 1, 1, ""));
  return rows;
}

struct PickCase {
  const char* name;
  int line;
  bool singleRow;
  std::vector<int> lines;
};

// The first and the last line of a three-row bill hand over the same three rows.
TEST(PendingRowsTest, ADoubleClickHandsOverTheWholeBillAroundTheLineOrThatLineAlone) {
  const std::vector<_SAS_BILLROWREC> rows =
      Bills({"24030400001001", "24030400002001", "24030400002002", "24030400002003", "24030400003001"});
  const std::vector<PickCase> cases = {
      {"first line of the three-row bill", 1, false, {1, 2, 3}},
      {"its last line", 3, false, {1, 2, 3}},
      {"its middle line", 2, false, {1, 2, 3}},
      {"a one-row bill at the top", 0, false, {0}},
      {"a one-row bill at the bottom", 4, false, {4}},
      {"single-row mode", 2, true, {2}},
      {"no line", -1, false, {}},
      {"past the end", 5, true, {}},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesToVerify(rows, c.line, c.singleRow), c.lines);
  }
}

TEST(PendingRowsTest, RowColoursCycleTwoColoursOfThePageAndWhite) {
  EXPECT_EQ(PendingBackground(kPendingCOBill, 0), ui::RGB(250, 245, 210));
  EXPECT_EQ(PendingBackground(kPendingCOBill, 1), ui::RGB(252, 255, 230));
  EXPECT_EQ(PendingBackground(kPendingCOBill, 2), ui::RGB(255, 255, 255));
  EXPECT_EQ(PendingBackground(kPendingSMBill, 3), ui::RGB(248, 240, 225));
  EXPECT_EQ(PendingBackground(kPendingPLBill, 4), ui::RGB(255, 245, 255));
}

}  // namespace
}  // namespace velk::warehouse
