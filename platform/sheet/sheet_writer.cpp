// The workbook through libxlsxwriter: one worksheet, strings only (worksheet_write_string
// never turns a text into a number or a formula). Its temporary parts go to the private
// folder too, so nothing of the export is written anywhere else.
#include "platform/sheet/sheet_writer.h"

#include <xlsxwriter.h>

#include "platform/sheet/private_file.h"
#include "platform/sheet/sheet_layout.h"
#include "platform/sheet/sheet_name.h"

namespace velk::sheet {
namespace {

constexpr lxw_row_t kHeadingRow = 0;
constexpr lxw_row_t kCaptionRow = 1;
constexpr lxw_row_t kFirstListRow = 2;
constexpr lxw_col_t kF1Column = 5;

bool FitsShape(const SheetContent& content) {
  const LayoutShape& shape = ShapeOf(content.layout);
  const auto width = static_cast<std::size_t>(shape.columns);
  if (content.table.columns.size() != width) return false;
  if (!shape.hasF1 && !content.heading.f1.empty()) return false;
  for (const auto& row : content.table.rows) {
    if (row.size() != width) return false;
  }
  return true;
}

// Stops at the first failure and keeps it.
class CellWriter {
 public:
  explicit CellWriter(lxw_worksheet* sheet) : sheet_(sheet) {}

  void Text(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format = nullptr) {
    if (error_ == LXW_NO_ERROR)
      error_ = worksheet_write_string(sheet_, row, col, text.c_str(), format);
  }
  void Width(lxw_col_t col, int px) {
    const auto pixels = static_cast<uint32_t>(px > 0 ? px : 0);
    if (error_ == LXW_NO_ERROR)
      error_ = worksheet_set_column_pixels(sheet_, col, col, pixels, nullptr);
  }
  lxw_error error() const { return error_; }

 private:
  lxw_worksheet* sheet_;
  lxw_error error_ = LXW_NO_ERROR;
};

void Fill(CellWriter& cells, const SheetContent& content, lxw_format* bold) {
  cells.Text(kHeadingRow, 0, content.heading.a1);
  if (ShapeOf(content.layout).hasF1) cells.Text(kHeadingRow, kF1Column, content.heading.f1);
  const auto& columns = content.table.columns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    cells.Width(col, columns[c].widthPx);
    cells.Text(kCaptionRow, col, columns[c].caption, bold);
  }
  const auto& rows = content.table.rows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      cells.Text(kFirstListRow + static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), rows[r][c]);
  }
}

// Writes the workbook into the file that MakePrivateFile made; an empty answer means success.
std::string WriteWorkbook(const PrivateFile& file, const SheetContent& content) {
  lxw_workbook_options options{};
  std::string tmpdir = file.folder;
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(file.path.c_str(), &options);
  if (book == nullptr) return "the workbook cannot be made";
  const std::string name = SheetNameOf(content.caption);
  lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
  lxw_format* bold = workbook_add_format(book);
  if (sheet == nullptr || bold == nullptr) {
    workbook_close(book);
    return "the sheet cannot be added";
  }
  format_set_bold(bold);
  CellWriter cells(sheet);
  Fill(cells, content, bold);
  const lxw_error filled = cells.error();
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
  const PrivateFile file = MakePrivateFile(ShapeOf(content.layout).fileName);
  if (!file.ok()) {
    result.status =
        file.failed == PrivateFile::Step::Folder ? SheetStatus::NoFolder : SheetStatus::NoFile;
    result.error = file.error;
    return result;
  }
  result.detail = WriteWorkbook(file, content);
  if (!result.detail.empty()) {
    RemovePrivateFile(file);
    result.status = SheetStatus::WriteFailed;
    return result;
  }
  result.path = file.path;
  return result;
}

}  // namespace velk::sheet
