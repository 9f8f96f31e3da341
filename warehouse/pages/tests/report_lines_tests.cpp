// The report pages' lines, without widgets: every stock quantity in its column (the record
// holds consigned out before consigned in, the sheet shows 商品受托 first), the zero-row
// filter that takes no colour, the totals line, and each consignment side's debit and credit
// under the right heading; plus the date rule and what the export writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sheet/sheet_heading.h"
#include "warehouse/pages/report_dates.h"
#include "warehouse/pages/report_export.h"
#include "warehouse/pages/report_lines.h"

namespace velk::warehouse {
namespace {

using clientnet::_CONSIGNSUMMARY_ITEM;
using clientnet::_STOCKSUMMARY_ITEM;
using Cells = std::vector<std::string>;

// The quantities in q follow the record's field order, so q[7] is consigned out and q[8] is
// consigned in. q needs at least 12 values because q[11] is read.
_STOCKSUMMARY_ITEM Stock(const char* name, std::vector<std::int64_t> q) {
  _STOCKSUMMARY_ITEM s;
  s.InventoryName = name;
  s.Model = "M4";
  s.Unit = "盒";
  s.SOpen = q[0];
  s.SPurchase = q[1];
  s.SSell = q[2];
  s.SMerge = q[3];
  s.SSplit = q[4];
  s.SGain = q[5];
  s.SLost = q[6];
  s.SConsignmentOut = q[7];
  s.SConsignmentIn = q[8];
  s.SAllocIn = q[9];
  s.SAllocOut = q[10];
  s.SClose = q[11];
  return s;
}

TEST(ReportLinesTest, StockSheetShowsEachMovementInItsColumnAndTotalsThem) {
  const std::vector<_STOCKSUMMARY_ITEM> items = {
      Stock("螺丝钉", {10, 5, 3, 2, 1, 1, 1, 4, 6, 2, 2, 15}),
      Stock("螺母", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      Stock("开关", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
  };
  const std::vector<ReportLine> hidden = StockSheetLines(items, true);
  ASSERT_EQ(hidden.size(), 3u);
  // The record's q[7] = 4 (out) and q[8] = 6 (in) appear swapped, as "6" then "4". The sheet's
  // 商品受托 column comes before 商品委托.
  EXPECT_EQ(hidden[0].cells,
            (Cells{"螺丝钉", "M4", "盒", "10", "5", "3", "2", "1", "1", "1", "6", "4", "2", "2", "15"}));
  EXPECT_EQ(hidden[1].cells[0], "开关");
  EXPECT_EQ(hidden[0].background, ui::RGB(235, 235, 235));
  // Shading follows each row's displayed position. With 螺母 filtered out, 开关 is second and gets
  // 245. When zero rows are shown, 开关 is third and gets 255.
  EXPECT_EQ(hidden[1].background, ui::RGB(245, 245, 245));  // the hidden row takes no colour
  EXPECT_EQ(hidden[2].cells,
            (Cells{"【合  计】", "", "", "11", "5", "3", "2", "1", "1", "1", "6", "4", "2", "2", "16"}));
  EXPECT_EQ(hidden[2].background, std::nullopt);

  const std::vector<ReportLine> shown = StockSheetLines(items, false);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].cells, (Cells{"螺母", "M4", "盒", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(shown[2].background, ui::RGB(255, 255, 255));
}

TEST(ReportLinesTest, AStockSheetWithoutGoodsHoldsOnlyTheZeroTotals) {
  // An empty list still gives the totals line, with every quantity column at zero.
  const std::vector<ReportLine> lines = StockSheetLines({}, true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].cells, (Cells{"【合  计】", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(ReportLinesTest, ConsignmentSidesPutDebitAndCreditUnderTheirHeadings) {
  _CONSIGNSUMMARY_ITEM in;
  in.BsRelationName = "华东商贸";
  in.InventoryName = "开关";
  in.Model = "86型";
  in.Unit = "个";
  in.OpenReceived = 3;
  in.DebitReceived = 4;   // 受托数量
  in.CreditReceived = 1;  // 返还数量
  in.CloseReceived = 6;
  // The received side keeps field order: opening 3, DebitReceived 4 under 受托数量, CreditReceived 1
  // under 返还数量, closing 6.
  EXPECT_EQ(ConsignInLines({in})[0].cells, (Cells{"华东商贸", "开关", "86型", "个", "3", "4", "1", "6"}));
  _CONSIGNSUMMARY_ITEM out = in;
  out.OpenConsigned = 5;
  out.DebitConsigned = 2;   // 返还数量
  out.CreditConsigned = 7;  // 委托数量
  out.CloseConsigned = 10;
  const std::vector<ReportLine> lines = ConsignOutLines({out});
  // The consigned side puts CreditConsigned 7 (委托数量) before DebitConsigned 2 (返还数量), the reverse
  // of field order. Neither consignment side shades its lines.
  EXPECT_EQ(lines[0].cells, (Cells{"华东商贸", "开关", "86型", "个", "5", "7", "2", "10"}));
  EXPECT_EQ(lines[0].background, std::nullopt);
  // Unlike the stock sheet, a consignment side with no items gives no lines at all.
  EXPECT_TRUE(ConsignInLines({}).empty());  // no totals line
}

clock::DateTime D(int y, int m, int d) {
  clock::DateTime t;
  clock::MakeDate(y, m, d, t);
  return t;
}

std::string Text(const DateSpan& s) { return clock::FormatDate(s.start) + " " + clock::FormatDate(s.end); }

struct DateCase {
  const char* name;
  bool startMoved;
  DateSpan span;
  std::string after;
};

// This repeats the date-rule cases, so this file also checks that the rule yields the same spans.
TEST(ReportDatesTest, TheOtherDateFollowsIntoTheSameYearAndOrder) {
  const std::vector<DateCase> cases = {
      {"start within range", true, {D(2024, 3, 2), D(2024, 3, 20)}, "2024-03-02 2024-03-20"},
      {"start after the end", true, {D(2024, 2, 10), D(2024, 1, 31)}, "2024-02-10 2024-02-29"},
      {"start into the previous year", true, {D(2023, 11, 5), D(2024, 1, 31)}, "2023-11-05 2023-11-30"},
      {"start on the end", true, {D(2024, 3, 20), D(2024, 3, 20)}, "2024-03-20 2024-03-20"},
      {"end before the start", false, {D(2024, 3, 10), D(2024, 2, 5)}, "2024-02-01 2024-02-05"},
      {"end into the next year", false, {D(2024, 12, 1), D(2025, 1, 9)}, "2025-01-01 2025-01-09"},
      {"end within range", false, {D(2024, 3, 1), D(2024, 4, 9)}, "2024-03-01 2024-04-09"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.startMoved ? AfterStartChanged(c.span) : AfterEndChanged(c.span)), c.after);
  }
}

TEST(ReportExportTest, HeadingsJoinAreaAndGoodsOrGoodsAndRelationWithTheDatesAsShown) {
  // From what the headings show, the scope's fields are area, goods, relation, start date and end
  // date.
  const ReportScope scope{"一号库", "五金", "华东商贸", "2024-03-01", "2024-03-04"};
  const sheet::SheetContent stock = ReportSheetContent(kInvtSheetPage, scope, {});
  EXPECT_EQ(stock.layout, sheet::SheetLayout::StockTaking);
  EXPECT_EQ(stock.caption, "库存盘点");
  // The stock heading puts area "--" goods, then exactly 55 spaces, then the dates, all in A1. F1
  // is left empty, and the relation is not used.
  EXPECT_EQ(stock.heading.a1, "查询范围：一号库--五金" + std::string(55, ' ') + "日期范围从：2024-03-01至2024-03-04");
  EXPECT_EQ(stock.heading.f1, "");
  const sheet::SheetContent out = ReportSheetContent(kConsignOutSheetPage, scope, {});
  EXPECT_EQ(out.layout, sheet::SheetLayout::ConsignOut);
  // The consignment heading joins goods and relation with one backslash (escaped in the literal)
  // and leaves out the area. The dates go to F1 instead of A1.
  EXPECT_EQ(out.heading.a1, "查询范围：五金\\华东商贸");
  EXPECT_EQ(out.heading.f1, "日期范围从：2024-03-01至2024-03-04");
  // Each page constant selects its own layout; only the layout is checked for the received side
  // here.
  EXPECT_EQ(ReportSheetContent(kConsignInSheetPage, scope, {}).layout, sheet::SheetLayout::ConsignIn);
}

}  // namespace
}  // namespace velk::warehouse
