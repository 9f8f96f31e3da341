// The exports from the real dialogs against the real server: the spreadsheet written for
// each layout, read back cell by cell (texts as strings, figures as numbers, A1 and F1 as
// the dialogs build them from their controls), the file private in its own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QTabBar>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "finance/queries/consign_stat_dlg.h"
#include "finance/queries/cur_account_stat_dlg.h"
#include "finance/queries/invt_sheet_dlg.h"
#include "finance/queries/invt_stat_dlg.h"
#include "finance/queries/query_bsrl_finance_dlg.h"
#include "finance/queries/query_memb_finance_dlg.h"
#include "finance/queries/tests/statement_books.h"
#include "finance/queries/tests/view_steps.h"
#include "platform/sheet/testing/export_folder.h"
#include "platform/sheet/testing/xlsx_reader.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"

namespace velk::finance::testing {
namespace {

namespace fs = std::filesystem;
using clientui::CListCtrlEx;
using selectlib::testing::ChooseInNextPopup;
using sheet::testing::CellRef;
using sheet::testing::ExportFolder;
using sheet::testing::ReadCell;
using sheet::testing::ReadXlsx;
using sheet::testing::XlsxReadBack;
using Texts = std::vector<std::string>;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

using StatementExportTest = StatementBooksTest;

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Presses "导出到Excel" and reads the file back from the path the user is told (no desktop
// here to open it); checks that it lies private in a folder of its own under TMPDIR.
XlsxReadBack ExportAndRead(const ui::testing::Controls& d, DialogDriver& driver, const ExportFolder& folder,
                           int button = 1023) {
  const int before = driver.Messages().Count();
  d.Click(button);
  const auto messages = driver.Messages().Messages();
  if (messages.size() != static_cast<std::size_t>(before + 1) ||
      !messages.back().text.startsWith(ui::kSheetSavedText)) {
    ADD_FAILURE() << "no saved-file message: " << driver.Messages().Texts().join("|").toStdString();
    return {};
  }
  const std::string path = messages.back().text.mid(ui::kSheetSavedText.size()).toStdString();
  const fs::path file(path);
  EXPECT_EQ(file.parent_path().parent_path(), fs::path(folder.path())) << path;
  EXPECT_EQ(ModeOf(path), 0600u) << path;
  EXPECT_EQ(ModeOf(file.parent_path().string()), 0700u) << path;
  XlsxReadBack book = ReadXlsx(path);
  EXPECT_TRUE(book.ok()) << book.error;
  return book;
}

// Row 2 holds the list's captions in bold and rows 3 on its rows, each cell with the list's
// text (an empty text leaves its cell out): the figures from `firstQuantity` on as numbers
// the spreadsheet can add up (money in "0.00"), the names before them as strings; nothing
// below.
void ExpectListBelowHeading(const XlsxReadBack& book, const CListCtrlEx* list, int firstQuantity) {
  const int columns = list->columnCount();
  for (int c = 0; c < columns; ++c) {
    const std::string ref = CellRef(2, c);
    ASSERT_TRUE(book.cells.count(ref)) << ref;
    EXPECT_EQ(book.cells.at(ref).text, list->horizontalHeaderItem(c)->text().toStdString()) << ref;
    EXPECT_TRUE(book.cells.at(ref).bold) << ref;
    EXPECT_EQ(book.ColumnPixels(c), list->columnWidth(c)) << ref;
  }
  for (int r = 0; r < list->GetItemCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::string ref = CellRef(r + 3, c);
      const std::string text = list->GetItemText(r, c).toStdString();
      if (text.empty()) {
        EXPECT_FALSE(book.cells.count(ref)) << ref;
        continue;
      }
      ASSERT_TRUE(book.cells.count(ref)) << ref;
      const ReadCell& cell = book.cells.at(ref);
      EXPECT_EQ(cell.isString, c < firstQuantity) << ref;
      if (cell.isString) {
        EXPECT_EQ(cell.text, text) << ref;
        continue;
      }
      // a figure: its number, money shown with its two decimals
      EXPECT_EQ(std::stod(cell.text), std::stod(text)) << ref;
      EXPECT_EQ(cell.numberFormat, text.find('.') != std::string::npos ? "0.00" : "General") << ref;
    }
  }
  EXPECT_EQ(book.LastRow(), list->GetItemCount() + 2);
}

struct ConsignExport {
  const char* caption;
  int rows;
};

template <class D>
void ExportConsignStat(const ConsignExport& c) {
  ExportFolder folder;
  DialogDriver driver;
  driver.OnNext<D>([&](DialogAt<D>& d) {
    d.template Get<selectlib::CSelectIdCtrl>(CConsignStatDlg::IDC_GOODS_PICKER)->showPopup();
    d.template Get<selectlib::CSelectIdCtrl>(CConsignStatDlg::IDC_PARTNER_PICKER)->showPopup();
    auto* list = d.template Get<CListCtrlEx>(CConsignStatDlg::IDC_CONSIGN_LIST);
    ASSERT_EQ(list->GetItemCount(), c.rows);
    const XlsxReadBack book = ExportAndRead(d, driver, folder);
    EXPECT_EQ(book.sheetNames, Texts{c.caption});
    EXPECT_EQ(book.Text("A1"), "查询范围：所有商品\\所有业务关系");
    EXPECT_EQ(book.Text("F1"), "日期范围从：2024-03-01至2024-03-20");
    ExpectListBelowHeading(book, list, 4);
    d.Click(ui::IDCANCEL);
  });
  ChooseInNextPopup(driver, {"商品分类目录"});
  ChooseInNextPopup(driver, {"分类目录"});
  D dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
}

TEST_F(StatementExportTest, TheConsignmentStatisticsExportTheirListUnderTheirHeading) {
  ExportConsignStat<CConsignInStatDlg>({"受托商品统计表", 1});
  ExportConsignStat<CConsignOutStatDlg>({"委托商品统计表", 2});
}

// The stock-taking sheet exports what it shows, the totals row included, under the one
// heading cell A1: area, goods, 55 blanks and the dates.
TEST_F(StatementExportTest, TheStockTakingSheetExportsItsShownRowsAndTotals) {
  ExportFolder folder;
  DialogDriver driver;
  driver.OnNext<CInvtSheetDlg>([&](DialogAt<CInvtSheetDlg>& d) {
    d.Get<selectlib::CSelectIdCtrl>(CStockReportDlg::IDC_GOODS_PICKER)->showPopup();
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, "一号库");
    d.Click(CInvtSheetDlg::IDC_HIDE_ZERO_ROWS);
    auto* list = d.Get<CListCtrlEx>(CStockReportDlg::IDC_STOCK_LIST);
    ASSERT_EQ(list->GetItemCount(), 3);
    const XlsxReadBack book = ExportAndRead(d, driver, folder);
    EXPECT_EQ(book.sheetNames, Texts{"库存盘点表"});
    EXPECT_EQ(book.Text("A1"),
              "查询范围：一号库--所有商品" + std::string(55, ' ') + "日期范围从：2024-03-01至2024-03-20");
    EXPECT_EQ(book.Text("F1"), "");
    EXPECT_EQ(book.Row(5, 15),
              (Texts{"【合  计】", "", "", "29", "0", "7", "0", "0", "0", "0", "0", "2", "0", "0", "20"}));
    ExpectListBelowHeading(book, list, 3);
    d.Click(ui::IDCANCEL);
  });
  ChooseInNextPopup(driver, {"商品分类目录"});
  CInvtSheetDlg dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
}

// Four "导出到Excel" buttons did nothing: the money view of the stock, the current-account
// statistics and the two finance queries. Each exports its list as shown, the figures as
// numbers the spreadsheet adds up.
TEST_F(StatementExportTest, TheStockMoneyViewExportsItsRowsAndTotalsUnderItsScopeAndDates) {
  ExportFolder folder;
  DialogDriver driver;
  driver.OnNext<CInvtStatDlg>([&](DialogAt<CInvtStatDlg>& d) {
    d.Get<selectlib::CSelectIdCtrl>(CStockReportDlg::IDC_GOODS_PICKER)->showPopup();
    d.Choose(CStockReportDlg::IDC_STORAGE_AREA, 0);
    auto* list = d.Get<CListCtrlEx>(CStockReportDlg::IDC_STOCK_LIST);
    ASSERT_GE(list->GetItemCount(), 2);
    const XlsxReadBack book = ExportAndRead(d, driver, folder);
    EXPECT_EQ(book.sheetNames, Texts{"库存商品统计表"});
    // The dates in the heading, as the stock-taking sheets of both programs write them.
    EXPECT_EQ(book.Text("A1"),
              "查询范围：所有库区--所有商品" + std::string(55, ' ') + "日期范围从：2024-03-01至2024-03-20");
    EXPECT_EQ(book.Text("F1"), "");
    ExpectListBelowHeading(book, list, 3);
    d.Click(ui::IDCANCEL);
  });
  ChooseInNextPopup(driver, {"商品分类目录"});
  CInvtStatDlg dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
}

TEST_F(StatementExportTest, TheCurrentAccountStatisticsExportEveryPartnersBalances) {
  ExportFolder folder;
  DialogDriver driver;
  driver.OnNext<CCurAccountStatDlg>([&](DialogAt<CCurAccountStatDlg>& d) {
    d.Get<selectlib::CSelectIdCtrl>(IDC_PARTNER_PICKER)->showPopup();
    auto* list = d.Get<CListCtrlEx>(IDC_STAT_LIST);
    ASSERT_GE(list->GetItemCount(), 2);
    const XlsxReadBack book = ExportAndRead(d, driver, folder, IDC_EXPORT_EXCEL);
    EXPECT_EQ(book.sheetNames, Texts{"当前往来帐目统计"});
    EXPECT_EQ(book.Text("A1"), "查询范围：所有业务关系");
    EXPECT_EQ(book.Text("F1"), "");
    ExpectListBelowHeading(book, list, 1);
    d.Click(ui::IDCANCEL);
  });
  ChooseInNextPopup(driver, {"分类目录"});
  CCurAccountStatDlg dlg(nullptr);
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
}

// Opens the dialog and runs `steps` in it (view_steps.h's RunDialog for a table of dialogs).
template <class D>
void RunSteps(DialogDriver& driver, const std::function<void(ui::testing::Controls&)>& steps) {
  RunDialog<D>(driver, [&](DialogAt<D>& d) { steps(d); });
}

// A figure column put at the end of the list, as a report that gains a column would show it.
void AddColumn(CListCtrlEx* list) {
  const int column = list->InsertColumn(list->columnCount(), "新增", clientui::LVCFMT_RIGHT, 60);
  list->SetItemText(0, column, "5");
}

// The stock money view and the current-account statistics wrote their sheets 11 and 9
// columns wide, counted once by hand: a column added to either list made the export refuse
// the file ("无法启动Excel服务器") where it should carry the column. The stock-taking sheet and
// the consignment statistics had fixed counts of 15 and 8 shared with the warehouse client's
// pages, so a column either program's report gained broke the export of both. Every sheet is
// as wide as its list.
struct WidenedExport {
  const char* name;
  void (*run)(DialogDriver&, const std::function<void(ui::testing::Controls&)>&);
  std::vector<std::pair<int, QStringList>> pickers;  // each picker and the root its popup chooses
  bool choosesArea;                                  // "所有库区" of the stock reports
  int list;
  int button;
  int firstFigure;
};

TEST_F(StatementExportTest, AColumnTheListGainsIsExportedWithTheRest) {
  const QStringList goods = {"商品分类目录"}, partners = {"分类目录"};
  const WidenedExport cases[] = {
      {"stock money view",
       RunSteps<CInvtStatDlg>,
       {{CStockReportDlg::IDC_GOODS_PICKER, goods}},
       true,
       CStockReportDlg::IDC_STOCK_LIST,
       CStockReportDlg::IDC_EXPORT,
       3},
      {"current accounts",
       RunSteps<CCurAccountStatDlg>,
       {{IDC_PARTNER_PICKER, partners}},
       false,
       IDC_STAT_LIST,
       IDC_EXPORT_EXCEL,
       1},
      {"stock-taking sheet",
       RunSteps<CInvtSheetDlg>,
       {{CStockReportDlg::IDC_GOODS_PICKER, goods}},
       true,
       CStockReportDlg::IDC_STOCK_LIST,
       CStockReportDlg::IDC_EXPORT,
       3},
      {"consignment in",
       RunSteps<CConsignInStatDlg>,
       {{CConsignStatDlg::IDC_GOODS_PICKER, goods}, {CConsignStatDlg::IDC_PARTNER_PICKER, partners}},
       false,
       CConsignStatDlg::IDC_CONSIGN_LIST,
       CConsignStatDlg::IDC_EXPORT,
       4},
      {"consignment out",
       RunSteps<CConsignOutStatDlg>,
       {{CConsignStatDlg::IDC_GOODS_PICKER, goods}, {CConsignStatDlg::IDC_PARTNER_PICKER, partners}},
       false,
       CConsignStatDlg::IDC_CONSIGN_LIST,
       CConsignStatDlg::IDC_EXPORT,
       4},
  };
  for (const WidenedExport& c : cases) {
    SCOPED_TRACE(c.name);
    ExportFolder folder;
    DialogDriver driver;
    c.run(driver, [&](ui::testing::Controls& d) {
      for (const auto& [picker, root] : c.pickers) {
        ChooseInNextPopup(driver, root);
        d.Get<selectlib::CSelectIdCtrl>(picker)->showPopup();
      }
      if (c.choosesArea) d.Choose(CStockReportDlg::IDC_STORAGE_AREA, 0);
      auto* list = d.Get<CListCtrlEx>(c.list);
      ASSERT_GE(list->GetItemCount(), 1);
      AddColumn(list);
      ExpectListBelowHeading(ExportAndRead(d, driver, folder, c.button), list, c.firstFigure);
    });
  }
}

// "导出到Excel" before anything was asked wrote a file of headings alone, A1 "查询范围：--" (the
// stock-taking sheet: no area, no goods) and said "表格文件已保存到…" as if a report were
// saved: a list no query has read says there is nothing to export, and no file is written.
TEST_F(StatementExportTest, AListNeverQueriedHasNothingToExport) {
  struct Unread {
    const char* name;
    void (*run)(DialogDriver&, const std::function<void(ui::testing::Controls&)>&);
    int button;
  };
  const Unread cases[] = {
      {"stock-taking sheet", RunSteps<CInvtSheetDlg>, CStockReportDlg::IDC_EXPORT},
      {"stock money view", RunSteps<CInvtStatDlg>, CStockReportDlg::IDC_EXPORT},
      {"consignment in", RunSteps<CConsignInStatDlg>, CConsignStatDlg::IDC_EXPORT},
      {"consignment out", RunSteps<CConsignOutStatDlg>, CConsignStatDlg::IDC_EXPORT},
      {"current accounts", RunSteps<CCurAccountStatDlg>, IDC_EXPORT_EXCEL},
      {"partner", RunSteps<CQueryBsRlFinanceDlg>, IDC_EXPORT_EXCEL},
      {"member", RunSteps<CQueryMembFinanceDlg>, IDC_EXPORT_EXCEL},
  };
  for (const Unread& c : cases) {
    SCOPED_TRACE(c.name);
    ExportFolder folder;
    DialogDriver driver;
    c.run(driver, [&](ui::testing::Controls& d) { d.Click(c.button); });
    EXPECT_EQ(driver.Messages().Texts(), QStringList{ui::kNothingToExportText});
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
}

// The partner and the member queries export the report of the tab shown, each tab with its
// own columns, under the chosen name, the tab and the dates.
struct TradeExport {
  const char* name;
  void (*run)(DialogDriver&, const std::function<void(ui::testing::Controls&)>&);
  int picker;
  QStringList choice;
  const char* scope;  // what A1 names after "查询范围："
  const char* sheet;
  int firstFigure[2];  // of each tab's columns
};

TEST_F(StatementExportTest, ThePartnerAndMemberQueriesExportTheReportOfTheTabShown) {
  PostMoreSales();
  const TradeExport cases[] = {
      {"partner",
       RunSteps<CQueryBsRlFinanceDlg>,
       IDC_PARTNER_PICKER,
       {"分管目录", "[分管]王五", "长河商行"},
       "长河商行",
       "往来单位相关财务数据综合查询",
       {3, 3}},
      {"member",
       RunSteps<CQueryMembFinanceDlg>,
       IDC_MEMBER_PICKER,
       {"企业成员目录", "销售部", "王五"},
       "王五",
       "企业成员相关财务数据综合查询",
       {3, 1}},
  };
  for (const TradeExport& c : cases) {
    SCOPED_TRACE(c.name);
    ExportFolder folder;
    DialogDriver driver;
    c.run(driver, [&](ui::testing::Controls& d) {
      ChooseInNextPopup(driver, c.choice);
      d.Get<selectlib::CSelectIdCtrl>(c.picker)->showPopup();
      auto* list = d.Get<CListCtrlEx>(IDC_REPORT_LIST);
      auto* tabs = d.Get<QTabBar>(IDC_REPORT_TABS);
      for (int tab = 0; tab < 2; ++tab) {
        tabs->setCurrentIndex(tab);
        const XlsxReadBack book = ExportAndRead(d, driver, folder, IDC_EXPORT_EXCEL);
        EXPECT_EQ(book.sheetNames, Texts{c.sheet});
        EXPECT_EQ(book.Text("A1"), "查询范围：" + std::string(c.scope) + "--" + tabs->tabText(tab).toStdString());
        EXPECT_EQ(book.Text("F1"), "日期范围从：2024-03-01至2024-03-15");
        ExpectListBelowHeading(book, list, c.firstFigure[tab]);
      }
    });
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  }
}

}  // namespace
}  // namespace velk::finance::testing
