// The bill pages' report lists; see bill_list_view.h.
#include "bills/pages/bill_list_view.h"

#include <QHeaderView>

#include "clientnet/ui/list_ctrl_ex.h"
#include "platform/ui/dialog_builders.h"

namespace velk::bills {

// Builds the list with the given id, grid lines on, rows kBillListRowHeight (23) pixels high and
// the table's columns inserted in order.
clientui::CListCtrlEx* MakeBillList(int id, const std::vector<ui::ListColumn>& columns) {
  auto* list = ui::WithId(new clientui::CListCtrlEx, id);
  list->setShowGrid(true);
  list->SetRowHeight(kBillListRowHeight);
  list->InsertColumns(columns);
  return list;
}

void AppendBillListRow(clientui::CListCtrlEx* list, const RowCells& cells, ui::COLORREF background) {
  const int row = list->AppendItem(cells.texts);
  // Only the columns named in textColors get a text colour, on the row AppendItem just returned.
  for (const auto& [column, color] : cells.textColors) list->SetCellTextColor(column, row, color);
  // The background goes to one cell per text, counted by position in texts.
  for (std::size_t c = 0; c < cells.texts.size(); ++c) list->SetCellBkColor(static_cast<int>(c), row, background);
}

}  // namespace velk::bills
