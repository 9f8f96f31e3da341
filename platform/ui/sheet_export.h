// The "导出到Excel" of every report that exports (the finance statistics dialogs and the
// warehouse pages): writes the list into a new spreadsheet file of its layout
// (platform/sheet/sheet_writer.h) and opens it with the desktop's spreadsheet program. The
// user then sees one of:
//   nothing        the file was written and handed to xdg-open
//   "无法启动Excel服务器"  no file could be written (OK button, the application's title as caption)
//   "表格文件已保存到：" + path ("提示")   written, but no desktop program can open it
// A list that shows no read of the server (never queried, or its last query failed) has
// nothing to export: its dialog says kNothingToExportText instead (SayNothingToExport), so
// that no file of headings alone, or of rows that are not the books, is taken for a report.
//
// A dialog calls it with its caption, its layout's heading and its list as shown:
//   sheet::SheetTable table = ui::SheetTableOf(*m_list);
//   const sheet::SheetLayout layout = sheet::LayoutOfTable(table, true, "ConsignInSheet.xlsx");
//   ui::ExportSheet(this, {.layout = layout,
//                          .caption = windowTitle().toStdString(),
//                          .heading = {.a1 = ..., .f1 = ...},
//                          .table = std::move(table)});
#pragma once

#include <QString>

#include "platform/sheet/sheet_content.h"
#include "platform/sheet/sheet_writer.h"

class QTableWidget;
class QWidget;

namespace velk::ui {

inline const QString kNoSpreadsheetText = QStringLiteral("无法启动Excel服务器");
inline const QString kSheetSavedText = QStringLiteral("表格文件已保存到：");
inline const QString kNothingToExportText = QStringLiteral("列表中没有查询结果，没有可以导出的内容！");

// The list as the user sees it: every column's caption and width in pixels, every row's texts
// (an empty cell as ""); a column whose heading is aligned to the right holds figures.
sheet::SheetTable SheetTableOf(const QTableWidget& list);

// Writes, opens and shows the outcome as above; returns the writer's result (the path when
// written), for callers and tests that need the file.
sheet::SheetResult ExportSheet(QWidget* parent, const sheet::SheetContent& content);

// kNothingToExportText, captioned "提示".
void SayNothingToExport(QWidget* parent);

}  // namespace velk::ui
