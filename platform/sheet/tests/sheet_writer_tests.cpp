// The export file: where every text lands, that it stays text, and where the file is made.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/sheet/sheet_writer.h"
#include "platform/sheet/testing/export_folder.h"
#include "platform/sheet/testing/xlsx_reader.h"

namespace velk::sheet {
namespace {

namespace fs = std::filesystem;
using testing::CellRef;
using testing::ExportFolder;
using testing::ReadXlsx;

// Layouts as the reports that export declare them: a heading cell F1 beside A1 or not, 8 or
// 15 columns.
constexpr SheetLayout kConsignIn{8, true, "ConsignInSheet.xlsx"};
constexpr SheetLayout kConsignOut{8, true, "ConsignOutSheet.xlsx"};
constexpr SheetLayout kStockTaking{15, false, "InvtSheet.xlsx"};

// A list as wide as the layout: captions "列0".., widths 60, 61, ..; row r, column c holds
// "r-c" unless `cell` says otherwise.
SheetContent ListOf(SheetLayout layout, int rows, const std::string& caption = "受托商品统计表") {
  SheetContent content;
  content.layout = layout;
  content.caption = caption;
  content.heading.a1 = "查询范围：全部商品\\全部单位";
  if (layout.hasF1) content.heading.f1 = "日期范围从：2024-03-01至2024-03-31";
  const int width = layout.columns;
  for (int c = 0; c < width; ++c) content.table.columns.push_back({"列" + std::to_string(c), 60 + c});
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < width; ++c) row.push_back(std::to_string(r) + "-" + std::to_string(c));
    content.table.rows.push_back(row);
  }
  return content;
}

bool FolderIsEmpty(const std::string& path) { return fs::is_empty(path); }

// The spreadsheet must show what the report showed, where the report family puts it: the
// heading in A1 (and F1), the captions bold in row 2 with the list's widths, list row i on
// sheet row i + 3 from column A, every cell a string.
TEST(SheetWriterTest, EachLayoutPutsHeadingCaptionsAndRowsWhereItsReportExpectsThem) {
  const struct Case {
    SheetLayout layout;
    const char* caption;
    const char* fileName;
  } cases[] = {
      {kConsignIn, "受托商品统计表", "ConsignInSheet.xlsx"},
      {kConsignOut, "委托商品统计表", "ConsignOutSheet.xlsx"},
      {kStockTaking, "库存盘点表", "InvtSheet.xlsx"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption);
    ExportFolder folder;
    const SheetContent content = ListOf(k.layout, 3, k.caption);
    const SheetResult result = WriteSheet(content);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(fs::path(result.path).filename(), k.fileName);

    const auto book = ReadXlsx(result.path);
    ASSERT_TRUE(book.ok()) << book.error;
    EXPECT_EQ(book.sheetNames, std::vector<std::string>{k.caption});
    EXPECT_EQ(book.Text("A1"), content.heading.a1);
    EXPECT_EQ(book.Text("F1"), content.heading.f1);  // "" (no cell) for stock-taking
    const int width = k.layout.columns;
    for (int c = 0; c < width; ++c) {
      const auto& caption = book.cells.at(CellRef(2, c));
      EXPECT_EQ(caption.text, content.table.columns[c].caption);
      EXPECT_TRUE(caption.bold);
      EXPECT_EQ(book.ColumnPixels(c), 60 + c);
    }
    for (int r = 0; r < 3; ++r) EXPECT_EQ(book.Row(r + 3, width), content.table.rows[r]);
    EXPECT_EQ(book.LastRow(), 5);
    EXPECT_EQ(book.cells.count(CellRef(3, width)), 0u);  // nothing right of the layout
    for (const auto& [ref, cell] : book.cells) {
      EXPECT_TRUE(cell.isString) << ref;
      if (ref.substr(1) != "2") {
        EXPECT_FALSE(cell.bold) << ref;  // only the captions are bold
      }
    }
  }
}

// Off by one row anywhere (heading, captions, zero- or one-based counting) moves the whole
// list: the fortieth row must be sheet row 42, with the totals row after it.
TEST(SheetWriterTest, TheFortiethListRowLandsOnSheetRow42) {
  ExportFolder folder;
  SheetContent content = ListOf(kStockTaking, 40);
  content.table.rows.back()[0] = "【合  计】";
  const SheetResult result = WriteSheet(content);
  ASSERT_TRUE(result.ok()) << result.detail;
  const auto book = ReadXlsx(result.path);
  ASSERT_TRUE(book.ok()) << book.error;
  EXPECT_EQ(book.Row(42, 15), content.table.rows[39]);
  EXPECT_EQ(book.Text("A42"), "【合  计】");
  EXPECT_EQ(book.Text("O42"), "39-14");
  EXPECT_EQ(book.LastRow(), 42);
}

// An empty report exports its heading and captions and nothing more: no stray row below.
TEST(SheetWriterTest, AnEmptyListAddsNothingBelowRow2) {
  ExportFolder folder;
  const SheetResult result = WriteSheet(ListOf(kConsignOut, 0));
  ASSERT_TRUE(result.ok()) << result.detail;
  const auto book = ReadXlsx(result.path);
  ASSERT_TRUE(book.ok()) << book.error;
  EXPECT_EQ(book.LastRow(), 2);
  EXPECT_EQ(book.Text("A1"), "查询范围：全部商品\\全部单位");
  EXPECT_EQ(book.Text("F1"), "日期范围从：2024-03-01至2024-03-31");
}

// Partner and goods names come from the server: one that looks like a formula or a number
// must reach the spreadsheet as the very text the list showed, never to be run or reformatted.
TEST(SheetWriterTest, TextsThatLookLikeFormulasOrNumbersStayExactlyTheirText) {
  ExportFolder folder;
  SheetContent content = ListOf(kConsignIn, 1);
  const std::vector<std::string> tricky = {
      "=1+1", "=HYPERLINK(\"http://x\")", "0012", "1e5", "-3", "TRUE", "  前后空格  ", "<a>&amp;"};
  for (std::size_t c = 0; c < tricky.size(); ++c) content.table.rows[0][c] = tricky[c];
  content.heading.a1 = "=1+1";
  const SheetResult result = WriteSheet(content);
  ASSERT_TRUE(result.ok()) << result.detail;
  const auto book = ReadXlsx(result.path);
  ASSERT_TRUE(book.ok()) << book.error;
  EXPECT_EQ(book.Row(3, 8), tricky);
  EXPECT_EQ(book.Text("A1"), "=1+1");
  for (const auto& [ref, cell] : book.cells) EXPECT_TRUE(cell.isString) << ref;
}

// A stock-taking sheet whose quantities arrive as texts cannot be added up: =SUM over a
// column gives 0. A figures column's figures must be numbers, money shown with two decimals,
// while whatever is no figure there (an empty cell, a text that merely looks like a number,
// a formula) stays exactly its text.
TEST(SheetWriterTest, FiguresOfAFiguresColumnAreNumbersTheSpreadsheetCanAddUp) {
  const struct Case {
    const char* text;
    bool isString;
    const char* stored;  // the cell's text or stored value; "" for no cell
    const char* format;
  } cases[] = {
      {"14", false, "14", "General"},
      {"-3", false, "-3", "General"},
      {"0", false, "0", "General"},
      {"1234.50", false, "1234.5", "0.00"},
      {"-0.05", false, "-0.05", "0.00"},
      {"0.00", false, "0", "0.00"},
      {"1e5", true, "1e5", "General"},
      {"0012", true, "0012", "General"},
      {" 5", true, " 5", "General"},
      {"5.", true, "5.", "General"},
      {"=SUM(D3:D4)", true, "=SUM(D3:D4)", "General"},
      {"【合  计】", true, "【合  计】", "General"},
      {"", true, "", "General"},
  };
  ExportFolder folder;
  SheetContent content = ListOf(kStockTaking, static_cast<int>(std::size(cases)));
  for (int c = 3; c < 15; ++c) content.table.columns[c].kind = ColumnKind::Figures;
  for (std::size_t r = 0; r < std::size(cases); ++r) {
    content.table.rows[r][0] = cases[r].text;  // a text column: always the text
    content.table.rows[r][3] = cases[r].text;
  }
  const SheetResult result = WriteSheet(content);
  ASSERT_TRUE(result.ok()) << result.detail;
  const auto book = ReadXlsx(result.path);
  ASSERT_TRUE(book.ok()) << book.error;
  for (std::size_t r = 0; r < std::size(cases); ++r) {
    const Case& k = cases[r];
    SCOPED_TRACE(k.text);
    const std::string figure = CellRef(static_cast<int>(r) + 3, 3);
    const std::string text = CellRef(static_cast<int>(r) + 3, 0);
    if (*k.stored == '\0') {
      EXPECT_EQ(book.cells.count(figure), 0u);
      EXPECT_EQ(book.cells.count(text), 0u);
      continue;
    }
    ASSERT_EQ(book.cells.count(figure), 1u);
    EXPECT_EQ(book.cells.at(figure).isString, k.isString);
    EXPECT_EQ(book.cells.at(figure).text, k.stored);
    EXPECT_EQ(book.cells.at(figure).numberFormat, k.format);
    EXPECT_TRUE(book.cells.at(text).isString);
    EXPECT_EQ(book.cells.at(text).text, k.text);
  }
  EXPECT_EQ(book.cells.at("E3").text, "0-4");  // "r-c" in a figures column: no figure, a text
  EXPECT_TRUE(book.cells.at("E3").isString);
  EXPECT_TRUE(book.cells.at("D2").isString);  // the captions stay texts
}

// The export may hold business figures: no other user may read it, and it must be a new file
// in a new folder of its own each time, so a second export never overwrites the first.
TEST(SheetWriterTest, EachExportIsANewOwnerOnlyFileInItsOwnPrivateFolder) {
  ExportFolder folder;
  const mode_t umask = ::umask(0);  // the process's umask must not widen what the export makes
  const SheetResult first = WriteSheet(ListOf(kConsignIn, 1));
  const SheetResult second = WriteSheet(ListOf(kConsignIn, 2));
  ::umask(umask);
  ASSERT_TRUE(first.ok()) << first.detail;
  ASSERT_TRUE(second.ok()) << second.detail;

  const fs::path file = first.path;
  EXPECT_EQ(file.parent_path().parent_path(), fs::path(folder.path()));
  EXPECT_NE(file.parent_path(), fs::path(second.path).parent_path());
  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::lstat(file.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  EXPECT_EQ(ReadXlsx(first.path).LastRow(), 3);  // the second export left the first alone
}

// CI runs as root, so permissions alone cannot make the temporary folder refuse the file: a
// TMPDIR that names a file (or nothing) must end in a failure status with nothing made.
TEST(SheetWriterTest, ATemporaryFolderThatCannotTakeTheFileFailsWithAStatus) {
  ExportFolder folder;
  const std::string notAFolder = folder.path() + "/plain-file";
  std::ofstream(notAFolder) << "x";
  const struct Case {
    std::string tmpdir;
    int error;
  } cases[] = {{notAFolder, ENOTDIR}, {folder.path() + "/missing", ENOENT}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tmpdir);
    ::setenv("TMPDIR", k.tmpdir.c_str(), 1);
    const SheetResult result = WriteSheet(ListOf(kStockTaking, 2));
    EXPECT_EQ(result.status, SheetStatus::NoFolder);
    EXPECT_EQ(result.error, k.error);
    EXPECT_TRUE(result.path.empty());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A caller whose list does not match the layout has a fault of its own: it must see a status,
// not a half-filled sheet; nothing is written.
TEST(SheetWriterTest, AListThatDoesNotFitTheLayoutIsRefusedWithoutWritingAnything) {
  ExportFolder folder;
  SheetContent narrowRow = ListOf(kConsignIn, 2);
  narrowRow.table.rows[1].pop_back();
  SheetContent stockCaptions = ListOf(kStockTaking, 1);
  stockCaptions.table.columns.resize(8);
  SheetContent stockWithF1 = ListOf(kStockTaking, 1);
  stockWithF1.heading.f1 = "日期范围从：2024-03-01至2024-03-31";
  for (const SheetContent& content : {narrowRow, stockCaptions, stockWithF1}) {
    EXPECT_EQ(WriteSheet(content).status, SheetStatus::BadShape);
  }
  EXPECT_TRUE(FolderIsEmpty(folder.path()));
}

}  // namespace
}  // namespace velk::sheet
