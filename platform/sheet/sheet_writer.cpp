// The workbook through libxlsxwriter: one worksheet; texts through worksheet_write_string,
// which never turns a text into a number or a formula, and figures through
// worksheet_write_number. Its temporary parts go to the private folder too, so nothing of
// the export is written anywhere else.
#include "platform/sheet/sheet_writer.h"

#include <xlsxwriter.h>

#include <optional>

#include "platform/sheet/private_file.h"
#include "platform/sheet/sheet_figure.h"
#include "platform/sheet/sheet_name.h"

namespace velk::sheet {
namespace {

// These are zero-based libxlsxwriter indexes. Row 0 is sheet row 1, row 1 is sheet row 2, and list
// row i goes to index i + 2, which is sheet row i + 3. Column 5 is F.
constexpr lxw_row_t kHeadingRow = 0;
constexpr lxw_row_t kCaptionRow = 1;
constexpr lxw_row_t kFirstListRow = 2;
constexpr lxw_col_t kF1Column = 5;

// Checked before any file is made, so a refused list leaves nothing behind. Fill reads columns[c]
// for every cell of a row, so requiring each row to be exactly as wide as the captions keeps that
// index in range. An empty row list passes.
bool FitsShape(const SheetContent& content) {
  const SheetLayout& layout = content.layout;
  if (layout.columns <= 0 || layout.fileName.empty()) return false;
  const auto width = static_cast<std::size_t>(layout.columns);
  if (content.table.columns.size() != width) return false;
  if (!layout.hasF1 && !content.heading.f1.empty()) return false;
  for (const auto& row : content.table.rows) {
    if (row.size() != width) return false;
  }
  return true;
}

// Stops at the first failure and keeps it.
class CellWriter {
 public:
  // Each write after the first failing one is skipped, so error() reports that first failure.
  explicit CellWriter(lxw_worksheet* sheet) : sheet_(sheet) {}

  void Text(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format = nullptr) {
    if (error_ == LXW_NO_ERROR) error_ = worksheet_write_string(sheet_, row, col, text.c_str(), format);
  }
  void Number(lxw_row_t row, lxw_col_t col, double value, lxw_format* format) {
    if (error_ == LXW_NO_ERROR) error_ = worksheet_write_number(sheet_, row, col, value, format);
  }
  void Width(lxw_col_t col, int px) {
    // A negative width becomes 0 instead of wrapping to a huge unsigned value.
    const auto pixels = static_cast<uint32_t>(px > 0 ? px : 0);
    if (error_ == LXW_NO_ERROR) error_ = worksheet_set_column_pixels(sheet_, col, col, pixels, nullptr);
  }
  lxw_error error() const { return error_; }

 private:
  lxw_worksheet* sheet_;
  lxw_error error_ = LXW_NO_ERROR;
};

struct CellFormats {
  lxw_format* bold;
  lxw_format* money;  // "0.00"
};

// A list cell: a figure of a figures column as its number, anything else as its text.
void ListCell(CellWriter& cells, lxw_row_t row, lxw_col_t col, const std::string& text, ColumnKind kind,
              const CellFormats& formats) {
  // Only a figures column is tried. When FigureOf finds no figure, the cell falls through to the
  // plain string below. A figure that is not money keeps the default format (nullptr).
  if (kind == ColumnKind::Figures) {
    if (const std::optional<SheetFigure> figure = FigureOf(text)) {
      cells.Number(row, col, figure->value, figure->money ? formats.money : nullptr);
      return;
    }
  }
  cells.Text(row, col, text);
}

void Fill(CellWriter& cells, const SheetContent& content, const CellFormats& formats) {
  cells.Text(kHeadingRow, 0, content.heading.a1);
  if (content.layout.hasF1) cells.Text(kHeadingRow, kF1Column, content.heading.f1);
  const auto& columns = content.table.columns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    cells.Width(col, columns[c].widthPx);
    cells.Text(kCaptionRow, col, columns[c].caption, formats.bold);
  }
  const auto& rows = content.table.rows;
  // List row r goes to index r + 2, so with 40 rows, r = 39 lands on index 41, sheet row 42. Each
  // row has exactly columns.size() cells because FitsShape refused anything else.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      ListCell(cells, kFirstListRow + static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), rows[r][c], columns[c].kind,
               formats);
  }
}

// Writes the workbook into the file that MakePrivateFile made; an empty answer means success.
std::string WriteWorkbook(const PrivateFile& file, const SheetContent& content) {
  // Zero-initialized, so every option but tmpdir keeps the library's default. tmpdir needs a
  // writable char*, so the folder is copied into a local that outlives the workbook.
  lxw_workbook_options options{};
  std::string tmpdir = file.folder;
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(file.path.c_str(), &options);
  if (book == nullptr) return "the workbook cannot be made";
  const std::string name = SheetNameOf(content.caption);
  lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
  const CellFormats formats{workbook_add_format(book), workbook_add_format(book)};
  // Closing the book releases it. Whatever file it leaves is removed by WriteSheet, which sees the
  // non-empty answer.
  if (sheet == nullptr || formats.bold == nullptr || formats.money == nullptr) {
    workbook_close(book);
    return "the sheet cannot be added";
  }
  format_set_bold(formats.bold);
  format_set_num_format(formats.money, "0.00");
  CellWriter cells(sheet);
  Fill(cells, content, formats);
  const lxw_error filled = cells.error();
  // Close runs even after a failed fill, so the workbook is always freed. A fill error is reported
  // ahead of a close error.
  const lxw_error closed = workbook_close(book);  // also frees the workbook
  if (filled != LXW_NO_ERROR) return lxw_strerror(filled);
  if (closed != LXW_NO_ERROR) return lxw_strerror(closed);
  return {};
}

}  // namespace

SheetResult WriteSheet(const SheetContent& content) {
  SheetResult result;
  if (!FitsShape(content)) {
    result.status = SheetStatus::BadShape;
    result.detail = "the list does not fit the layout";
    return result;
  }
  const PrivateFile file = MakePrivateFile(std::string(content.layout.fileName));
  if (!file.ok()) {
    // The private file says which step failed: the folder step gives NoFolder, any other step
    // gives NoFile, and its errno is passed on.
    result.status = file.failed == PrivateFile::Step::Folder ? SheetStatus::NoFolder : SheetStatus::NoFile;
    result.error = file.error;
    return result;
  }
  result.detail = WriteWorkbook(file, content);
  if (!result.detail.empty()) {
    // A failed write leaves no partial file. path stays empty on every failure and is set only on
    // success below.
    RemovePrivateFile(file);
    result.status = SheetStatus::WriteFailed;
    return result;
  }
  result.path = file.path;
  return result;
}

}  // namespace velk::sheet
