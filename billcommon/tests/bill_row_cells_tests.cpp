// The rows of one bill and their total, as the bill editors and the verification dialogs
// show them.
#include "billcommon/bill_row_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientnet/business_colors.h"

namespace velk::billcommon {
namespace {

_SAS_BILLROWREC RowWithMoney(const char* money) {
  _SAS_BILLROWREC r;
  r.Amount = 1;
  r.SumofMoney = money;
  return r;
}

// Summed in cents: a hundred rows of 0.10 added as doubles drift away from 10.00. The
// editors added "-25.5x" as -25.50 and a cut "12345678901.2" as 12345678901.20; a text that
// is no amount with two decimals must spoil the total ("######") instead.
TEST(BillRowCellsTest, BillTotalIsSummedInCentsAndATextThatIsNoAmountSpoilsIt) {
  std::vector<_SAS_BILLROWREC> rows;
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "0.00");
  for (int i = 0; i < 100; ++i) rows.push_back(RowWithMoney("0.10"));
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "10.00");
  rows.push_back(RowWithMoney("-10.00"));
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "0.00");
  rows.push_back(RowWithMoney(""));  // a stock row carries no money
  EXPECT_EQ(BillMoneyTotal(rows).Text(), "0.00");
  for (const char* notAnAmount : {"-25.5x", "12345678901.2", "######"}) {
    SCOPED_TRACE(notAnAmount);
    std::vector<_SAS_BILLROWREC> spoilt = rows;
    spoilt.push_back(RowWithMoney(notAnAmount));
    EXPECT_EQ(BillMoneyTotal(spoilt).Text(), "######");
  }
}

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
  bool trade;
  _SAS_BILLROWREC row;
  std::vector<std::string> cells;
  std::vector<int> red;
};

// Each quantity stands in the column of its direction (trade rows in the one quantity column,
// with unit price and money); what is negative is red, never the unit price.
TEST(BillRowCellsTest, EachQuantityStandsInTheColumnOfItsDirectionAndNegativesAreRed) {
  const std::vector<LineCase> cases = {
      {"purchase row",
       true,
       Row(1, 1, 4, "10.00", "样品"),
       {"一号库", "螺丝钉", "M4", "盒", "4", "2.50", "10.00", "样品"},
       {}},
      {"consigned goods turned purchase (action 3)",
       true,
       Row(7, 3, 3, "10.00"),
       {"一号库", "螺丝钉", "M4", "盒", "3", "3.33", "10.00", ""},
       {}},
      {"red-ink sales row: quantity and money red, price positive",
       true,
       Row(2, 2, -2, "-5.00"),
       {"一号库", "螺丝钉", "M4", "盒", "-2", "2.50", "-5.00", ""},
       {4, 6}},
      {"negative money alone",
       true,
       Row(2, 2, 2, "-0.01"),
       {"一号库", "螺丝钉", "M4", "盒", "2", "-0.01", "-0.01", ""},
       {6}},
      {"quantity 0 has no unit price",
       true,
       Row(1, 1, 0, "3.00"),
       {"一号库", "螺丝钉", "M4", "盒", "0", "", "3.00", ""},
       {}},
      {"a price below half a cent is 0.00, never -0.00",
       true,
       Row(2, 2, -3, "0.01"),
       {"一号库", "螺丝钉", "M4", "盒", "-3", "0.00", "0.01", ""},
       {4}},
      {"merge increase", false, Row(3, 1, 5, "0.00"), {"一号库", "螺丝钉", "M4", "盒", "5", "", ""}, {}},
      {"split decrease", false, Row(3, 2, 5, "0.00"), {"一号库", "螺丝钉", "M4", "盒", "", "5", ""}, {}},
      {"red loss", false, Row(4, 2, -1, "0.00"), {"一号库", "螺丝钉", "M4", "盒", "", "-1", ""}, {4, 5}},
      {"red allocation out row",
       false,
       Row(9, 2, -5, "", "冲"),
       {"一号库", "螺丝钉", "M4", "盒", "", "-5", "冲"},
       {4, 5}},
      {"consignment received", false, Row(5, 1, 7, ""), {"一号库", "螺丝钉", "M4", "盒", "7", "", ""}, {}},
      {"consignment given back", false, Row(5, 2, 7, ""), {"一号库", "螺丝钉", "M4", "盒", "", "7", ""}, {}},
      {"consigned goods taken back", false, Row(6, 1, 2, ""), {"一号库", "螺丝钉", "M4", "盒", "2", "", ""}, {}},
      {"allocation out row", false, Row(9, 2, 6, ""), {"一号库", "螺丝钉", "M4", "盒", "", "6", ""}, {}},
      {"an unknown action shows no quantity",
       false,
       Row(9, 3, 6, ""),
       {"一号库", "螺丝钉", "M4", "盒", "", "", ""},
       {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RowCells cells = BillRowCells(c.row, c.trade);
    EXPECT_EQ(cells.texts, c.cells);
    std::vector<int> red;
    for (const auto& [column, color] : cells.textColors) {
      EXPECT_EQ(color, clientnet::kRedColor) << column;
      red.push_back(column);
    }
    EXPECT_EQ(red, c.red);
  }
}

}  // namespace
}  // namespace velk::billcommon
