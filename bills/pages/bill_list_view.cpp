// The bill pages' report lists; see bill_list_view.h.
#include "bills/pages/bill_list_view.h"

#include <QHeaderView>

#include "clientnet/ui/list_ctrl_ex.h"
#include "platform/ui/dialog_builders.h"

namespace velk::bills {
namespace {

int ListFormat(ColumnAlign a) {
  switch (a) {
    case ColumnAlign::kRight: return clientui::LVCFMT_RIGHT;
    case ColumnAlign::kCenter: return clientui::LVCFMT_CENTER;
    case ColumnAlign::kLeft: break;
  }
  return clientui::LVCFMT_LEFT;
}

}  // namespace

clientui::CListCtrlEx* MakeBillList(int id, const std::vector<ColumnDef>& columns) {
  auto* list = ui::WithId(new clientui::CListCtrlEx, id);
  list->setShowGrid(true);
  list->SetRowHeight(kBillListRowHeight);
  int i = 0;
  for (const ColumnDef& c : columns)
    list->InsertColumn(i++, QString::fromUtf8(c.title), ListFormat(c.align), c.width);
  return list;
}

void AppendBillListRow(clientui::CListCtrlEx* list, const RowCells& cells, ui::COLORREF background) {
  const int row = list->InsertItem(list->GetItemCount(), QString::fromStdString(cells.texts.front()));
  for (std::size_t c = 1; c < cells.texts.size(); ++c)
    list->SetItemText(row, static_cast<int>(c), QString::fromStdString(cells.texts[c]));
  for (const auto& [column, color] : cells.textColors) list->SetCellTextColor(column, row, color);
  for (std::size_t c = 0; c < cells.texts.size(); ++c) list->SetCellBkColor(static_cast<int>(c), row, background);
}

}  // namespace velk::bills
