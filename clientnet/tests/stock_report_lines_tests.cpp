// The lines of the stock reports that the finance and the warehouse clients both show,
// without widgets: every stock-taking quantity in its column (the record holds consigned out
// before consigned in, the sheets show taken in first), the zero-row filter that takes no
// shade, the totals line, and each consignment side's debit and credit under the right
// heading.
#include "clientnet/stock_report_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velk::clientnet {
namespace {

using Cells = std::vector<std::string>;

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

TEST(StockReportLinesTest, StockTakingShowsEachMovementInItsColumnAndTotalsThem) {
  const std::vector<_STOCKSUMMARY_ITEM> items = {
      Stock("螺丝钉", {10, 5, 3, 2, 1, 1, 1, 4, 6, 2, 2, 15}),
      Stock("螺母", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      Stock("开关", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
  };
  const std::vector<ReportLine> hidden = StockTakingLines(items, true);
  ASSERT_EQ(hidden.size(), 3u);
  EXPECT_EQ(hidden[0].cells,
            (Cells{"螺丝钉", "M4", "盒", "10", "5", "3", "2", "1", "1", "1", "6", "4", "2", "2", "15"}));
  EXPECT_EQ(hidden[1].cells[0], "开关");
  EXPECT_EQ(hidden[0].background, ui::RGB(235, 235, 235));
  EXPECT_EQ(hidden[1].background, ui::RGB(245, 245, 245));  // the hidden row takes no colour
  EXPECT_EQ(hidden[2].cells,
            (Cells{"【合  计】", "", "", "11", "5", "3", "2", "1", "1", "1", "6", "4", "2", "2", "16"}));
  EXPECT_EQ(hidden[2].background, std::nullopt);

  const std::vector<ReportLine> shown = StockTakingLines(items, false);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].cells, (Cells{"螺母", "M4", "盒", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(shown[2].background, ui::RGB(255, 255, 255));
}

TEST(StockReportLinesTest, AStockTakingSheetWithoutGoodsHoldsOnlyTheZeroTotals) {
  const std::vector<ReportLine> lines = StockTakingLines({}, true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].cells, (Cells{"【合  计】", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(StockReportLinesTest, ConsignmentSidesPutDebitAndCreditUnderTheirHeadings) {
  _CONSIGNSUMMARY_ITEM in;
  in.BsRelationName = "华东商贸";
  in.InventoryName = "开关";
  in.Model = "86型";
  in.Unit = "个";
  in.OpenReceived = 3;
  in.DebitReceived = 4;   // 受托数量
  in.CreditReceived = 1;  // 返还数量
  in.CloseReceived = 6;
  EXPECT_EQ(ConsignLines(kConsignInSide, {in})[0].cells, (Cells{"华东商贸", "开关", "86型", "个", "3", "4", "1", "6"}));
  _CONSIGNSUMMARY_ITEM out = in;
  out.OpenConsigned = 5;
  out.DebitConsigned = 2;   // 返还数量
  out.CreditConsigned = 7;  // 委托数量
  out.CloseConsigned = 10;
  const std::vector<ReportLine> lines = ConsignLines(kConsignOutSide, {out});
  EXPECT_EQ(lines[0].cells, (Cells{"华东商贸", "开关", "86型", "个", "5", "7", "2", "10"}));
  EXPECT_EQ(lines[0].background, std::nullopt);
  EXPECT_TRUE(ConsignLines(kConsignInSide, {}).empty());  // no totals line
}

}  // namespace
}  // namespace velk::clientnet
