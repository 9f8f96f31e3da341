// The consignment statistics and the two stock reports against the real server with the
// first quarter's books and goods: exact cells, what is asked before the scopes are chosen,
// shaded rows and the totals row, the zero-row check box, and a failed request showing the
// server's text with the list left empty.
#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <vector>

#include "finance/queries/consign_stat_dlg.h"
#include "finance/queries/invt_sheet_dlg.h"
#include "finance/queries/invt_stat_dlg.h"
#include "finance/queries/tests/statement_books.h"
#include "finance/queries/tests/view_steps.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

using clientui::CListCtrlEx;
using selectlib::testing::ChooseInNextPopup;
using Texts = std::vector<std::string>;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

// Opens the picker's popup tree, where the step queued after the dialog's chooses.
void DropDown(const ui::testing::Controls& d, int pickerId) { d.Get<selectlib::CSelectIdCtrl>(pickerId)->showPopup(); }

struct ConsignCase {
  const char* what;
  int request;
  const char* headings;
  Texts rows;  // March 1 to 20, every partner and goods
};

class StockStatisticsTest : public StatementBooksTest {
 protected:
  template <class D>
  void CheckConsignStat(const ConsignCase& c);
};

template <class D>
void StockStatisticsTest::CheckConsignStat(const ConsignCase& c) {
  DialogDriver driver;
  driver.OnNext<D>([&](DialogAt<D>& d) {
    EXPECT_EQ(DateText(d, 1036), "2024-03-01") << c.what;
    EXPECT_EQ(DateText(d, 1038), "2024-03-20") << c.what;  // the system date, not the financial date
    auto* list = d.template Get<CListCtrlEx>(CConsignStatDlg::IDC_CONSIGN_LIST);
    EXPECT_EQ(Headings(list), c.headings) << c.what;
    DropDown(d, CConsignStatDlg::IDC_GOODS_PICKER);  // the goods alone: nothing asked
    EXPECT_EQ(Asked(c.request), 0) << c.what;
    DropDown(d, CConsignStatDlg::IDC_PARTNER_PICKER);
    EXPECT_EQ(Asked(c.request), 1) << c.what;
    EXPECT_EQ(RowTexts(list), c.rows) << c.what;
    UserSetsDate(d, 1036, 2024, 3, 13);  // after the consignments but the return
    EXPECT_EQ(Asked(c.request), 2) << c.what;
    d.Click(ui::IDCANCEL);
  });
  ChooseInNextPopup(driver, {"商品分类目录"});
  ChooseInNextPopup(driver, {"分类目录"});
  D dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << c.what << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0) << c.what;
}

// Goods held for 北方工厂 (6 taken in, 2 returned); goods at 长河商行 (2 given out in March)
// and at 东方公司 (1 given out in February, carried).
TEST_F(StockStatisticsTest, TheConsignmentStatisticsShowEachPartnersGoodsOnTheirSide) {
  CheckConsignStat<CConsignInStatDlg>({"in",
                                       wire::REQ_CONSIGN_IN_SUMMARY,
                                       "委托单位|商品名称|规格型号|计量单位|期初数量|受托数量|返还数量|期末数量",
                                       {"北方工厂|开关|86型|卷|0|6|2|4"}});
  CheckConsignStat<CConsignOutStatDlg>({"out",
                                        wire::REQ_CONSIGN_OUT_SUMMARY,
                                        "受托单位|商品名称|规格型号|计量单位|期初数量|委托数量|返还数量|期末数量",
                                        {"长河商行|铜线|2.5mm|卷|0|2|0|2", "东方公司|铜线|2.5mm|卷|1|0|0|1"}});
}

TEST_F(StockStatisticsTest, AFailedConsignmentStatisticShowsTheServersTextAndNoRows) {
  Fail(wire::REQ_CONSIGN_IN_SUMMARY);
  DialogDriver driver;
  RunDialog<CConsignInStatDlg>(driver, [&](DialogAt<CConsignInStatDlg>& d) {
    d.Get<selectlib::CSelectIdCtrl>(CConsignStatDlg::IDC_GOODS_PICKER)
        ->SetCurSelectedId(selectlib::IDTYPE_GOODS, velk::testing::kSwitch, 32, "开关");
    d.Get<selectlib::CSelectIdCtrl>(CConsignStatDlg::IDC_PARTNER_PICKER)
        ->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, kSupplier, 32, "北方工厂");
    EXPECT_EQ(d.RowCount(CConsignStatDlg::IDC_CONSIGN_LIST), 0);
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText}));
}

// The rows' background shades, "-" for a cell without one.
std::string Shades(const CListCtrlEx* list) {
  std::string s;
  for (int r = 0; r < list->GetItemCount(); ++r) {
    ui::COLORREF first = 0;
    const bool has = list->GetCellBkColor(0, r, first);
    bool same = true;
    for (int c = 0; c < list->columnCount(); ++c) {
      ui::COLORREF cell = 0;
      same = same && list->GetCellBkColor(c, r, cell) == has && cell == first;
    }
    s += (r ? " " : "") + (has ? std::to_string(ui::GetRValue(first)) : std::string("-")) + (same ? "" : "!");
  }
  return s;
}

// Nothing is asked until a storage area is chosen (none is at first, whatever the goods);
// then every goods record with lines on ledger 1405, its quantities and amounts, rows
// shaded, and the totals row summing the shown rows.
TEST_F(StockStatisticsTest, TheStockMoneyViewShowsLedger1405PerGoodsWithItsTotals) {
  DialogDriver driver;
  driver.OnNext<CInvtStatDlg>([&](DialogAt<CInvtStatDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "库存商品统计表");
    auto* list = d.Get<CListCtrlEx>(CStockReportDlg::IDC_STOCK_LIST);
    EXPECT_EQ(Headings(list),
              "商品名称|规格型号|单位|期初数量|期初金额|借方数量|借方金额|贷方数量|贷方金额|期末数量|期末金额");
    auto* area = d.Get<QComboBox>(CStockReportDlg::IDC_STORAGE_AREA);
    EXPECT_EQ(area->currentIndex(), -1);
    ASSERT_EQ(area->count(), 3);
    EXPECT_EQ(area->itemText(0), "所有库区");
    EXPECT_EQ(area->itemText(1), "二号库");  // the storage areas in the server's order, by name
    EXPECT_EQ(area->itemData(1).toInt(), velk::testing::kStore2);
    EXPECT_EQ(area->itemText(2), "一号库");
    DropDown(d, CStockReportDlg::IDC_GOODS_PICKER);
    EXPECT_EQ(Asked(wire::REQ_GOODS_MONEY_SUMMARY), 0);
    EXPECT_EQ(list->GetItemCount(), 0);
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, 0);
    EXPECT_EQ(Asked(wire::REQ_GOODS_MONEY_SUMMARY), 1);
    EXPECT_EQ(RowTexts(list), (Texts{"铝线|4mm|卷|20|400.00|10|210.00|4|80.00|26|530.00",
                                     "铜线|2.5mm|卷|15|145.00|0|0.00|3|30.00|12|115.00",
                                     "【合  计】|||35|545.00|10|210.00|7|110.00|38|645.00"}));
    EXPECT_EQ(Shades(list), "235 245 -");
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, "二号库");
    EXPECT_EQ(RowTexts(list),
              (Texts{"铝线|4mm|卷|0|0.00|10|210.00|0|0.00|10|210.00", "铜线|2.5mm|卷|5|45.00|0|0.00|0|0.00|5|45.00",
                     "【合  计】|||5|45.00|10|210.00|0|0.00|15|255.00"}));
    d.Click(ui::IDCANCEL);
  });
  ChooseInNextPopup(driver, {"商品分类目录"});
  CInvtStatDlg dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// The stock-taking sheet by kind of movement (consignments in caption order); with
// "不显示全零行" ticked a goods record that did not move counts nowhere and the shades follow
// the rows shown.
TEST_F(StockStatisticsTest, TheStockTakingSheetHidesZeroRowsFromRowsShadesAndTotals) {
  DialogDriver driver;
  driver.OnNext<CInvtSheetDlg>([&](DialogAt<CInvtSheetDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "库存盘点表");
    auto* list = d.Get<CListCtrlEx>(CStockReportDlg::IDC_STOCK_LIST);
    EXPECT_EQ(Headings(list),
              "商品名称|规格型号|单位|期初数量|采购入库|销售出库|拆并增加|拆并减少|盘点增益|盘点损减|"
              "受托入库|委托出库|调拨入库|调拨出库|期末数量");
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, 0);
    EXPECT_EQ(Asked(wire::REQ_STOCK_SUMMARY), 0);  // no goods scope yet
    DropDown(d, CStockReportDlg::IDC_GOODS_PICKER);
    EXPECT_EQ(RowTexts(list),
              (Texts{"开关|86型|卷|0|0|0|0|0|0|0|4|0|0|0|4", "铝线|4mm|卷|20|10|4|0|0|0|0|0|0|0|0|26",
                     "铜线|2.5mm|卷|14|0|3|0|0|0|0|0|2|0|0|9", "【合  计】|||34|10|7|0|0|0|0|4|2|0|0|39"}));
    d.SaveScreenshot("stock_taking_sheet");
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, "一号库");
    EXPECT_EQ(RowTexts(list),
              (Texts{"开关|86型|卷|0|0|0|0|0|0|0|0|0|0|0|0", "铝线|4mm|卷|20|0|4|0|0|0|0|0|0|0|0|16",
                     "铜线|2.5mm|卷|9|0|3|0|0|0|0|0|2|0|0|4", "【合  计】|||29|0|7|0|0|0|0|0|2|0|0|20"}));
    EXPECT_EQ(Shades(list), "235 245 255 -");
    d.Click(CInvtSheetDlg::IDC_HIDE_ZERO_ROWS);
    EXPECT_EQ(RowTexts(list), (Texts{"铝线|4mm|卷|20|0|4|0|0|0|0|0|0|0|0|16", "铜线|2.5mm|卷|9|0|3|0|0|0|0|0|2|0|0|4",
                                     "【合  计】|||29|0|7|0|0|0|0|0|2|0|0|20"}));
    EXPECT_EQ(Shades(list), "235 245 -");
    d.Click(ui::IDCANCEL);
  });
  ChooseInNextPopup(driver, {"商品分类目录"});
  CInvtSheetDlg dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// An answer with no records shows the totals row alone; a failed request shows the server's
// text and no totals row either.
TEST_F(StockStatisticsTest, AnEmptyAnswerShowsZeroTotalsAndAFailureShowsNothing) {
  DialogDriver driver;
  RunDialog<CInvtSheetDlg>(driver, [&](DialogAt<CInvtSheetDlg>& d) {
    auto* list = d.Get<CListCtrlEx>(CStockReportDlg::IDC_STOCK_LIST);
    d.Get<selectlib::CSelectIdCtrl>(CStockReportDlg::IDC_GOODS_PICKER)
        ->SetCurSelectedId(selectlib::IDTYPE_GOODS, velk::testing::kSwitch, 32, "开关");
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, "一号库");
    d.Click(CInvtSheetDlg::IDC_HIDE_ZERO_ROWS);
    EXPECT_EQ(RowTexts(list), (Texts{"【合  计】|||0|0|0|0|0|0|0|0|0|0|0|0"}));
    Fail(wire::REQ_STOCK_SUMMARY);
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, "二号库");
    EXPECT_EQ(list->GetItemCount(), 0);
  });
  EXPECT_EQ(driver.Messages().Texts(), QStringList({kFailText}));
}

}  // namespace
}  // namespace velk::finance::testing
