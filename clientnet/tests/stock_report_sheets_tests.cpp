// What the two clients' exports of the stock reports write, without widgets: the heading
// joins area and goods, or goods and relation, with the dates as shown; the file is the
// report's; the sheet is as wide as the list it is given.
#include "clientnet/stock_report_sheets.h"

#include <gtest/gtest.h>

#include <string>

namespace velk::clientnet {
namespace {

sheet::SheetTable TableOf(int columns) {
  sheet::SheetTable table;
  for (int c = 0; c < columns; ++c) table.columns.push_back({"列" + std::to_string(c), 60});
  return table;
}

TEST(StockReportSheetsTest, HeadingsJoinAreaAndGoodsOrGoodsAndRelationWithTheDatesAsShown) {
  const StockSheetScope scope{"一号库", "五金", "华东商贸", "2024-03-01", "2024-03-04"};
  const sheet::SheetContent stock = StockSheetContent(StockSheet::kStockTaking, "库存盘点", scope, TableOf(15));
  EXPECT_EQ(stock.layout, (sheet::SheetLayout{15, false, "InvtSheet.xlsx"}));
  EXPECT_EQ(stock.caption, "库存盘点");
  EXPECT_EQ(stock.heading.a1, "查询范围：一号库--五金" + std::string(55, ' ') + "日期范围从：2024-03-01至2024-03-04");
  EXPECT_EQ(stock.heading.f1, "");
  const sheet::SheetContent out = StockSheetContent(StockSheet::kConsignOut, "委托统计", scope, TableOf(8));
  EXPECT_EQ(out.layout, (sheet::SheetLayout{8, true, "ConsignOutSheet.xlsx"}));
  EXPECT_EQ(out.heading.a1, "查询范围：五金\\华东商贸");
  EXPECT_EQ(out.heading.f1, "日期范围从：2024-03-01至2024-03-04");
  EXPECT_EQ(StockSheetContent(StockSheet::kConsignIn, "受托统计", scope, TableOf(8)).layout,
            (sheet::SheetLayout{8, true, "ConsignInSheet.xlsx"}));
  // The finance client's stock in money said its dates in F1 only, where its reader missed
  // them: they stand in its heading as in the stock-taking sheets.
  const sheet::SheetContent money = StockSheetContent(StockSheet::kStockMoney, "库存商品统计表", scope, TableOf(11));
  EXPECT_EQ(money.layout, (sheet::SheetLayout{11, false, "InvtStatSheet.xlsx"}));
  EXPECT_EQ(money.heading.a1, stock.heading.a1);
  EXPECT_EQ(money.heading.f1, "");
}

// The sheets were 15 and 8 columns wide, fixed for both clients: a list that gained a column
// in one program was refused by the writer in both. The width is the list's.
TEST(StockReportSheetsTest, TheSheetIsAsWideAsTheListItIsGiven) {
  for (StockSheet report :
       {StockSheet::kStockTaking, StockSheet::kConsignIn, StockSheet::kConsignOut, StockSheet::kStockMoney}) {
    for (int columns : {8, 15, 16}) {
      SCOPED_TRACE(columns);
      const sheet::SheetContent content = StockSheetContent(report, "表", {}, TableOf(columns));
      EXPECT_EQ(content.layout.columns, columns);
      EXPECT_EQ(content.table.columns.size(), static_cast<std::size_t>(columns));
    }
  }
}

}  // namespace
}  // namespace velk::clientnet
