// The export button's road: a report list into a file, then what the user is told.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QFile>
#include <QGuiApplication>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/sheet/testing/export_folder.h"
#include "platform/sheet/testing/xlsx_reader.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sheet_export.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

namespace fs = std::filesystem;
using sheet::testing::ExportFolder;
using sheet::testing::ReadXlsx;
using testing::App;
using testing::WaitUntil;

// A consignment list as the statistics show it, with a name that looks like a formula.
void FillConsignList(QTableWidget& list) {
  const QStringList captions = {"委托单位", "商品名称", "规格型号", "计量单位",
                                "期初数量", "受托数量", "返还数量", "期末数量"};
  const int widths[] = {220, 174, 200, 60, 80, 80, 80, 80};
  list.setColumnCount(8);
  list.setHorizontalHeaderLabels(captions);
  for (int c = 0; c < 8; ++c) list.setColumnWidth(c, widths[c]);
  for (int c = 4; c < 8; ++c) list.horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const QStringList rows[] = {{"=1+1", "彩电", "29寸", "台", "0", "5", "1", "4"},
                              {"华东公司", "冰箱", "", "台", "2", "0", "0", "2"}};
  list.setRowCount(2);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (!rows[r][c].isEmpty()) list.setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
  }
}

sheet::SheetContent ConsignIn(const QTableWidget& list) {
  sheet::SheetTable table = SheetTableOf(list);
  const sheet::SheetLayout layout = sheet::LayoutOfTable(table, true, "ConsignInSheet.xlsx");
  return {.layout = layout,
          .caption = "受托商品统计表",
          .heading = {.a1 = "查询范围：全部商品\\全部单位", .f1 = "日期范围从：2024-03-01至2024-03-31"},
          .table = std::move(table)};
}

// Without a desktop (CI, a terminal session) the file is still written and the user must be
// told where it is; the sheet holds the list's captions, widths and texts cell by cell, the
// quantities of the columns aligned to the right as numbers.
TEST(SheetExportTest, WithoutADesktopTheListIsSavedAndTheUserToldWhere) {
  App();
  ExportFolder folder;
  MessageRecorder rec;
  QTableWidget list;
  FillConsignList(list);

  const sheet::SheetResult result = ExportSheet(nullptr, ConsignIn(list));
  ASSERT_TRUE(result.ok()) << result.detail;
  ASSERT_EQ(rec.Count(), 1);
  EXPECT_EQ(rec.Messages()[0].text, kSheetSavedText + QString::fromStdString(result.path));
  EXPECT_EQ(rec.Messages()[0].caption, "提示");

  const auto book = ReadXlsx(result.path);
  ASSERT_TRUE(book.ok()) << book.error;
  EXPECT_EQ(book.Text("A1"), "查询范围：全部商品\\全部单位");
  EXPECT_EQ(book.Text("F1"), "日期范围从：2024-03-01至2024-03-31");
  EXPECT_EQ(book.Row(2, 8), (std::vector<std::string>{"委托单位", "商品名称", "规格型号", "计量单位", "期初数量",
                                                      "受托数量", "返还数量", "期末数量"}));
  EXPECT_EQ(book.ColumnPixels(0), 220);
  EXPECT_EQ(book.ColumnPixels(3), 60);
  EXPECT_EQ(book.Row(3, 8), (std::vector<std::string>{"=1+1", "彩电", "29寸", "台", "0", "5", "1", "4"}));
  EXPECT_TRUE(book.cells.at("A3").isString);
  EXPECT_TRUE(book.cells.at("D3").isString);
  for (const char* figure : {"E3", "F3", "G3", "H3", "E4", "H4"})
    EXPECT_FALSE(book.cells.at(figure).isString) << figure;
  EXPECT_EQ(book.Row(4, 8), (std::vector<std::string>{"华东公司", "冰箱", "", "台", "2", "0", "0", "2"}));
  EXPECT_EQ(book.LastRow(), 4);
}

// A temporary folder that cannot take the file (a file named by TMPDIR stops even root) is
// the case of a spreadsheet program that cannot be started: the user gets that message, with
// an OK button and the program's title, and nothing else happens.
TEST(SheetExportTest, NoWritableTemporaryFolderShowsThatTheSpreadsheetCannotBeStarted) {
  App();
  QGuiApplication::setApplicationDisplayName("财务平台");
  ExportFolder folder;
  const std::string notAFolder = folder.path() + "/plain-file";
  std::ofstream(notAFolder) << "x";
  ::setenv("TMPDIR", notAFolder.c_str(), 1);
  MessageRecorder rec;
  QTableWidget list;
  FillConsignList(list);

  const sheet::SheetResult result = ExportSheet(nullptr, ConsignIn(list));
  EXPECT_EQ(result.status, sheet::SheetStatus::NoFolder);
  ASSERT_EQ(rec.Count(), 1);
  EXPECT_EQ(rec.Messages()[0].text, "无法启动Excel服务器");
  EXPECT_EQ(rec.Messages()[0].caption, "财务平台");
  EXPECT_EQ(rec.Messages()[0].type & 0xFu, MB_OK);
}

// A fake xdg-open that writes down what it was given.
class FakeOpener {
 public:
  explicit FakeOpener(const std::string& folder) : dir_(folder) {
    path_ = dir_ + "/xdg-open";
    std::ofstream(path_) << "#!/bin/sh\n"
                            "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                            "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n";
    ::chmod(path_.c_str(), 0700);
  }
  QString path() const { return QString::fromStdString(path_); }
  std::string argsFile() const { return dir_ + "/args"; }

 private:
  std::string dir_;
  std::string path_;
};

// The file's path reaches the opener as one argument, untouched: no shell ever parses it,
// so a path with blanks or shell characters opens that file and runs nothing else.
TEST(SheetExportTest, TheOpenerGetsThePathAsItsOneArgumentWithoutAShell) {
  App();
  ExportFolder folder;
  FakeOpener opener(folder.path());
  const QString file = "/tmp/a b;touch x $(id) '\"/表.xlsx";

  ASSERT_TRUE(StartDetachedOpener(opener.path(), file));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(opener.argsFile()); }));
  QFile args(QString::fromStdString(opener.argsFile()));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(args.readAll()), "1\n" + file + "\n");
}

// Tests and headless sessions run offscreen: even with an xdg-open on PATH nothing may be
// started there, or every test run would open spreadsheet windows on a developer's desktop.
TEST(SheetExportTest, OffscreenThereIsNoDesktopToOpenWith) {
  App();
  ExportFolder folder;
  FakeOpener opener(folder.path());
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(folder.path()) + ":" + oldPath);
  EXPECT_TRUE(DesktopOpener().isEmpty());
  EXPECT_FALSE(OpenWithDesktop("/tmp/x.xlsx"));
  qputenv("PATH", oldPath);
  EXPECT_FALSE(fs::exists(opener.argsFile()));
}

}  // namespace
}  // namespace velk::ui
