// The three report pages on a property sheet against the real server core (in-process,
// standard books, clock pinned at 2024-03-04), working in 一号库 with goods of their own that
// move in every way on that day: each movement in its column of the stock sheet, the totals
// line and the zero-row filter, received and consigned goods with what came back, nothing
// sent until the filters hold a choice, the date rule, the exports read back cell by cell,
// and a query that fails showing its text with its list marked unread and nothing to export.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clientnet/net_transact.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "keeper_fixture.h"
#include "platform/sheet/testing/export_folder.h"
#include "platform/sheet/testing/xlsx_reader.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/sheet_export.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/report_sheet_pages.h"
#include "wire/notices.h"
#include "wire/requests.h"

namespace velk::warehouse {
namespace {

using ui::testing::Controls;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::BillLine;
using SheetAt = DialogAt<ui::CPropertySheet>;
using Lines = std::vector<std::string>;

using ui::Q;

std::string DateShown(const Controls& page, int id) {
  return page.Get<clientui::CDateCtrlEx>(id)->text().toStdString();
}

class ReportSheet : public ui::CPropertySheet {
 public:
  explicit ReportSheet(int start) : ui::CPropertySheet(Q("库管平台"), nullptr, start) {
    // The report pages sit at 8 to 10 of the warehouse client's sheet; here they come first.
    AddReportSheetPages(*this);
  }
};

// Every line of a report list, cells joined by "|".
Lines ListLines(const Controls& page) {
  Lines lines;
  auto* list = page.Get<clientui::CListCtrlEx>(IDC_REPORT_LIST);
  for (int row = 0; row < list->rowCount(); ++row) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->GetItemText(row, c);
    lines.push_back(cells.join("|").toStdString());
  }
  return lines;
}

class ReportPageTest : public testing::KeeperInAreaOneTest {
 protected:
  int shelf = 0, wrench = 0, pliers = 0;

  // 扳手 moves in every way in 一号库; 钳子 never moves.
  void SetUp() override {
    velk::testing::BooksBuilder& make = server.make();
    shelf = make.AddGoodsDirectory("工具");
    wrench = make.AddGoods("扳手", "S1", "把", shelf);
    pliers = make.AddGoods("钳子", "P2", "把", shelf);
    const auto bill = [&](int type, int relation, std::vector<wire::BillMakeRow> rows) {
      make.MakeAndVerifyBill({.type = type, .relation = relation, .handler = b.handler, .rows = std::move(rows)},
                             b.keeper);
    };
    const int a1 = b.area1, a2 = b.area2, w = wrench;
    bill(1, b.supplier, {BillLine(1, a1, w, 10, "100.00"), BillLine(1, a2, w, 6, "60.00")});
    bill(2, b.relation, {BillLine(2, a1, w, 3, "45.00")});
    bill(3, 0, {BillLine(2, a1, w, 1), BillLine(1, a1, w, 2)});
    bill(4, 0, {BillLine(1, a1, w, 1), BillLine(2, a1, w, 1)});
    bill(5, b.relation, {BillLine(1, a1, w, 4)});
    bill(5, b.relation, {BillLine(2, a1, w, 1)});
    bill(6, b.relation, {BillLine(2, a1, w, 2)});
    bill(6, b.relation, {BillLine(1, a1, w, 1)});
    bill(9, 0, {BillLine(2, a2, w, 5), BillLine(1, a1, w, 5)});
    bill(9, 0, {BillLine(2, a1, w, 1), BillLine(1, a2, w, 1)});
  }
  void Run(int start, std::function<void(SheetAt&, const Controls&)> act) {
    ReportSheet sheet(start);
    driver.OnNext<ui::CPropertySheet>([&](SheetAt& s) {
      act(s, Controls(s->GetActivePage()));
      s->EndDialog(0);
    });
    sheet.DoModal();
    EXPECT_TRUE(driver.AllDone());
  }
  void ChooseGoods(const Controls& page, int id, int style, const char* name) {
    page.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_GOODS)->SetCurSelectedId(selectlib::IDTYPE_GOODS, id, style, name);
  }
  // Presses "导出到Excel" and reads the file back from the path the user is told.
  sheet::testing::XlsxReadBack Export(const Controls& page) {
    const int before = driver.Messages().Count();
    page.Click(IDC_REPORT_EXPORT);
    const auto messages = driver.Messages().Messages();
    if (messages.size() != static_cast<std::size_t>(before + 1) ||
        !messages.back().text.startsWith(ui::kSheetSavedText)) {
      ADD_FAILURE() << "no saved-file message: " << driver.Messages().Texts().join("|").toStdString();
      return {};
    }
    sheet::testing::XlsxReadBack book =
        sheet::testing::ReadXlsx(messages.back().text.mid(ui::kSheetSavedText.size()).toStdString());
    EXPECT_TRUE(book.ok()) << book.error;
    return book;
  }
};

// The shelf's goods over the month so far: each movement in its column (商品受托 the net
// received, 商品委托 the net consigned), the closing, the totals; the goods that never moved
// hidden while "不显示全零行" is ticked and shown with zeros when it is not.
TEST_F(ReportPageTest, TheStockSheetShowsEveryMovementInItsColumnWithTotals) {
  Run(0, [&](SheetAt&, const Controls& page) {
    EXPECT_EQ(ReadActivePage(program.context), 8);
    EXPECT_EQ(DateShown(page, IDC_REPORT_START_DATE), "2024-03-01");
    EXPECT_EQ(DateShown(page, IDC_REPORT_END_DATE), "2024-03-04");
    EXPECT_TRUE(page.IsChecked(IDC_REPORT_HIDE_ZERO));
    EXPECT_TRUE(ListLines(page).empty());  // no goods chosen: nothing asked
    selectlib::testing::ChooseInNextPopup(driver, {Q("商品分类目录"), Q("工具")});
    page.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_GOODS)->showPopup();
    EXPECT_EQ(ListLines(page),
              (Lines{"扳手|S1|把|0|10|3|2|1|1|1|3|1|5|1|14", "【合  计】|||0|10|3|2|1|1|1|3|1|5|1|14"}));
    page.Click(IDC_REPORT_HIDE_ZERO);
    EXPECT_EQ(ListLines(page), (Lines{"扳手|S1|把|0|10|3|2|1|1|1|3|1|5|1|14", "钳子|P2|把|0|0|0|0|0|0|0|0|0|0|0|0",
                                      "【合  计】|||0|10|3|2|1|1|1|3|1|5|1|14"}));
    ui::COLORREF shade = 0;
    auto* list = page.Get<clientui::CListCtrlEx>(IDC_REPORT_LIST);
    EXPECT_TRUE(list->GetCellBkColor(14, 1, shade));
    EXPECT_EQ(shade, ui::RGB(245, 245, 245));
    EXPECT_FALSE(list->GetCellBkColor(0, 2, shade));  // the totals line has none
    ChooseGoods(page, pliers, 32, "钳子");
    page.Click(IDC_REPORT_HIDE_ZERO);  // ticked again: the goods that never moved is hidden
    EXPECT_EQ(ListLines(page), Lines{"【合  计】|||0|0|0|0|0|0|0|0|0|0|0|0"});
  });
}

// Received goods under 受托数量 and what went back under 返还数量; consigned goods under
// 委托数量 and what came back under 返还数量; the closing as a positive quantity.
TEST_F(ReportPageTest, ConsignmentPagesShowInAndOutQuantitiesForARelation) {
  for (int start : {1, 2}) {
    SCOPED_TRACE(start);
    Run(start, [&](SheetAt&, const Controls& page) {
      EXPECT_EQ(ReadActivePage(program.context), start + 8);
      ChooseGoods(page, wrench, 32, "扳手");
      EXPECT_TRUE(ListLines(page).empty());  // no relation chosen yet
      selectlib::testing::ChooseInNextPopup(driver, {Q("分类目录"), Q("华东客户"), Q("华东商贸")});
      page.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_RELATION)->showPopup();
      EXPECT_EQ(ListLines(page), Lines{start == 1 ? "华东商贸|扳手|S1|把|0|4|1|3" : "华东商贸|扳手|S1|把|0|2|1|1"});
    });
  }
}

// Moving a date runs the rule and queries again: an end before the start takes the start to
// its month's first day (February: nothing moved then).
TEST_F(ReportPageTest, ADateChangedByTheUserQueriesAgainUnderTheDateRule) {
  Run(0, [&](SheetAt&, const Controls& page) {
    ChooseGoods(page, wrench, 32, "扳手");
    ASSERT_EQ(ListLines(page).size(), 2u);
    auto* end = page.Get<clientui::CDateCtrlEx>(IDC_REPORT_END_DATE);
    end->setDate(QDate(2024, 2, 20));
    EXPECT_EQ(DateShown(page, IDC_REPORT_START_DATE), "2024-02-01");
    EXPECT_EQ(ListLines(page), Lines{"【合  计】|||0|0|0|0|0|0|0|0|0|0|0|0"});
    auto* start = page.Get<clientui::CDateCtrlEx>(IDC_REPORT_START_DATE);
    start->setDate(QDate(2024, 3, 4));
    EXPECT_EQ(DateShown(page, IDC_REPORT_END_DATE), "2024-03-31");
    EXPECT_EQ(ListLines(page).size(), 2u);
  });
}

// The stock sheet's export: A1 with the area, the goods and 55 blanks before the dates, row
// 2 the captions, the list from row 3 with its totals line; a consignment page's: A1 goods
// "\" relation and F1 the dates.
TEST_F(ReportPageTest, ExportsHoldTheHeadingAndTheListCellByCell) {
  sheet::testing::ExportFolder exports;
  Run(0, [&](SheetAt& s, const Controls& stock) {
    ChooseGoods(stock, shelf, 1, "工具");
    const sheet::testing::XlsxReadBack book = Export(stock);
    EXPECT_EQ(book.sheetNames, std::vector<std::string>{"库存盘点"});
    EXPECT_EQ(book.Text("A1"), "查询范围：一号库--工具" + std::string(55, ' ') + "日期范围从：2024-03-01至2024-03-04");
    EXPECT_EQ(book.Row(2, 15),
              (Lines{"商品名称", "规格型号", "单位", "期初数量", "采购入库", "销售出库", "拆并增加", "拆并减少",
                     "盘点增益", "盘点损减", "商品受托", "商品委托", "调拨入库", "调拨出库", "期末数量"}));
    EXPECT_EQ(book.Row(3, 15),
              (Lines{"扳手", "S1", "把", "0", "10", "3", "2", "1", "1", "1", "3", "1", "5", "1", "14"}));
    EXPECT_EQ(book.Row(4, 15),
              (Lines{"【合  计】", "", "", "0", "10", "3", "2", "1", "1", "1", "3", "1", "5", "1", "14"}));
    EXPECT_EQ(book.LastRow(), 4);
    // Names stay texts; the quantities are numbers, so that a SUM adds them up.
    for (int row : {3, 4}) {
      for (int c = 0; c < 15; ++c) {
        const std::string ref = sheet::testing::CellRef(row, c);
        if (book.cells.count(ref)) {
          EXPECT_EQ(book.cells.at(ref).isString, c < 3) << ref;
        }
      }
    }

    ASSERT_TRUE(s->SetActivePage(1));
    const Controls in(s->GetActivePage());
    // A page made while the sheet shows gets its controls shown from the event loop.
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return in.Get(IDC_REPORT_EXPORT)->isVisible(); }));
    ChooseGoods(in, wrench, 32, "扳手");
    in.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_RELATION)
        ->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, b.relation, 32, "华东商贸");
    const sheet::testing::XlsxReadBack consign = Export(in);
    EXPECT_EQ(consign.Text("A1"), "查询范围：扳手\\华东商贸");
    EXPECT_EQ(consign.Text("F1"), "日期范围从：2024-03-01至2024-03-04");
    EXPECT_EQ(consign.Row(2, 8),
              (Lines{"委托单位", "商品名称", "规格型号", "计量单位", "期初数量", "受托数量", "返还数量", "期末数量"}));
    EXPECT_EQ(consign.Row(3, 8), (Lines{"华东商贸", "扳手", "S1", "把", "0", "4", "1", "3"}));
    EXPECT_EQ(consign.LastRow(), 3);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(consign.cells.at(sheet::testing::CellRef(3, c)).isString, c < 4) << c;
  });
}

// The stock sheet's export and the consignment pages' had fixed widths of 15 and 8 columns,
// shared with the finance client's dialogs: a column either program's report gained made the
// export refuse its file ("无法启动Excel服务器"). A page's sheet is as wide as its list.
TEST_F(ReportPageTest, AColumnThePagesListGainsIsExportedWithTheRest) {
  sheet::testing::ExportFolder exports;
  for (int start : {0, 1}) {
    SCOPED_TRACE(start);
    Run(start, [&](SheetAt&, const Controls& page) {
      ChooseGoods(page, wrench, 32, "扳手");
      if (start == 1)
        page.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_RELATION)
            ->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, b.relation, 32, "华东商贸");
      auto* list = page.Get<clientui::CListCtrlEx>(IDC_REPORT_LIST);
      ASSERT_GE(list->GetItemCount(), 1);
      const int column = list->InsertColumn(list->columnCount(), "新增", clientui::LVCFMT_RIGHT, 60);
      list->SetItemText(0, column, "5");
      const sheet::testing::XlsxReadBack book = Export(page);
      EXPECT_EQ(book.Text(sheet::testing::CellRef(2, column)), "新增");
      EXPECT_EQ(book.Text(sheet::testing::CellRef(3, column)), "5");
      EXPECT_EQ(book.Text(sheet::testing::CellRef(3, 1)), start == 0 ? "S1" : "扳手");
    });
  }
}

// A consignment query that fails shows its text, as the stock sheet's does, and leaves the
// list empty; a notice while the page is shown queries again.
TEST_F(ReportPageTest, AFailedQueryShowsItsTextAndLeavesTheListEmpty) {
  Run(2, [&](SheetAt&, const Controls& page) {
    ChooseGoods(page, wrench, 32, "扳手");
    page.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_RELATION)
        ->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, b.relation, 32, "华东商贸");
    ASSERT_EQ(ListLines(page).size(), 1u);
    server.server().Stop();
    ui::DeliverNotice(wire::NOTICE_INVT);
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return driver.Messages().Count() == 1; }));
    EXPECT_EQ(driver.Messages().Texts(), QStringList{Q("网络通讯失败：无法连接到服务器！")});
    EXPECT_TRUE(ListLines(page).empty());
    EXPECT_TRUE(page.Get<clientui::CListCtrlEx>(IDC_REPORT_LIST)->IsUnread());
  });
}

// Each page's query failing, the server silent or refusing: an empty list read as stock that
// never moved. The failure is said once and the list marked unread. "导出到Excel" of a list no
// query has read (before any filter was chosen, or after its query failed) wrote a file of
// headings alone, A1 "查询范围：一号库--" for the stock sheet, and said it was saved: it says
// there is nothing to export and writes nothing.
TEST_F(ReportPageTest, AQueryThatFailsIsSaidAndItsListMarkedUnreadWithNothingToExport) {
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  keeper.para.RequestPort = proxy.port();
  keeper.para.TimeOut = 1;
  sheet::testing::ExportFolder exports;
  const int requests[] = {wire::REQ_STOCK_SUMMARY, wire::REQ_CONSIGN_IN_SUMMARY, wire::REQ_CONSIGN_OUT_SUMMARY};
  struct Failure {
    const char* name;
    std::function<void(int request)> arm;
    const char* said;
  };
  const Failure failures[] = {
      {"server silent", [&](int) { proxy.Freeze(true); }, clientnet::MSG_NO_RESPONSE},
      {"refused", [&](int request) { proxy.RefuseRequestsOf({request}); }, velk::testing::HoldingProxy::kRefusalText},
  };
  for (int index = 0; index < 3; ++index) {
    for (const Failure& f : failures) {
      SCOPED_TRACE(std::to_string(index) + " " + f.name);
      driver.Messages().Clear();
      Run(index, [&](SheetAt&, const Controls& page) {
        page.Click(IDC_REPORT_EXPORT);
        if (page.Has(IDC_REPORT_RELATION))
          page.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_RELATION)
              ->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, b.relation, 32, "华东商贸");
        f.arm(requests[index]);
        ChooseGoods(page, wrench, 32, "扳手");
        auto* list = page.Get<clientui::CListCtrlEx>(IDC_REPORT_LIST);
        EXPECT_EQ(list->GetItemCount(), 0);
        EXPECT_EQ(list->UnreadText(), Q(clientui::kUnreadListText) + Q(f.said));
        page.Click(IDC_REPORT_EXPORT);
        proxy.Freeze(false);
        proxy.RefuseRequestsOf({});
      });
      EXPECT_EQ(driver.Messages().Texts(),
                (QStringList{ui::kNothingToExportText, Q(f.said), ui::kNothingToExportText}));
      EXPECT_TRUE(std::filesystem::is_empty(exports.path()));
    }
  }
}

}  // namespace
}  // namespace velk::warehouse
