// See sheet_export.h.
#include "platform/ui/sheet_export.h"

#include <QGuiApplication>
#include <QTableWidget>

#include "platform/ui/desktop_open.h"
#include "platform/ui/message_box.h"

namespace velk::ui {
namespace {

std::string TextOf(const QTableWidgetItem* item) {
  // A cell that was never filled has no item, and it is exported as an empty string.
  return item != nullptr ? item->text().toStdString() : std::string();
}

}  // namespace

sheet::SheetTable SheetTableOf(const QTableWidget& list) {
  sheet::SheetTable table;
  for (int c = 0; c < list.columnCount(); ++c) {
    const QTableWidgetItem* heading = list.horizontalHeaderItem(c);
    // The reports align their figure columns (quantities, money) to the right, and only those.
    const bool figures = heading != nullptr && (heading->textAlignment() & Qt::AlignRight) != 0;
    table.columns.push_back(
        {TextOf(heading), list.columnWidth(c), figures ? sheet::ColumnKind::Figures : sheet::ColumnKind::Text});
  }
  for (int r = 0; r < list.rowCount(); ++r) {
    std::vector<std::string> row;
    // Each row holds one string per column, in column order, whether or not the cell has an item.
    for (int c = 0; c < list.columnCount(); ++c) row.push_back(TextOf(list.item(r, c)));
    table.rows.push_back(std::move(row));
  }
  return table;
}

sheet::SheetResult ExportSheet(QWidget* parent, const sheet::SheetContent& content) {
  const sheet::SheetResult result = sheet::WriteSheet(content);
  // When nothing was written, the failed result is returned after the message, and no open is
  // tried.
  if (!result.ok()) {
    MessageBox(parent, kNoSpreadsheetText, QGuiApplication::applicationDisplayName(), MB_OK);
    return result;
  }
  const QString path = QString::fromStdString(result.path);
  // The success path returns the same result whether or not the desktop could open the file. Only
  // the message differs.
  if (!OpenWithDesktop(path)) MessageBox(parent, kSheetSavedText + path);
  return result;
}

void SayNothingToExport(QWidget* parent) { MessageBox(parent, kNothingToExportText); }

}  // namespace velk::ui
