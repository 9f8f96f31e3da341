// The heading texts the finance dialogs and the warehouse pages both export: one builder, so
// the two programs cannot drift apart in a separator or the run of blanks.
#include <gtest/gtest.h>

#include "clientnet/report_sheet_heading.h"

namespace velk::clientnet {
namespace {

TEST(SheetHeadingTest, ConsignmentJoinsGoodsAndPartnerWithABackslashAndDatesInF1) {
  const sheet::SheetHeading h = ConsignmentHeading(
      {.goods = "全部商品", .partner = "华东公司", .startDate = "2024-03-01", .endDate = "2024-03-31"});
  EXPECT_EQ(h.a1, "查询范围：全部商品\\华东公司");
  EXPECT_EQ(h.f1, "日期范围从：2024-03-01至2024-03-31");
}

TEST(SheetHeadingTest, StockTakingPutsAreaGoodsAndDatesInA1Separated55Blanks) {
  const sheet::SheetHeading h =
      StockTakingHeading({.area = "一号库", .goods = "电器", .startDate = "2024-01-01", .endDate = "2024-01-31"});
  EXPECT_EQ(h.a1, "查询范围：一号库--电器" + std::string(55, ' ') + "日期范围从：2024-01-01至2024-01-31");
  EXPECT_TRUE(h.f1.empty());
}

}  // namespace
}  // namespace velk::clientnet
