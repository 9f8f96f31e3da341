// The bill pages' report lists; see bill_list_view.h.
#include "billcommon/bill_list_view.h"

#include <QHeaderView>

#include "clientnet/ui/list_ctrl_ex.h"
#include "platform/ui/dialog_builders.h"

namespace velk::billcommon {

clientui::CListCtrlEx* MakeBillList(int id, const std::vector<ui::ListColumn>& columns) {
  // The list's id is attached through ui::WithId, and the caller receives the new list.
  auto* list = ui::WithId(new clientui::CListCtrlEx, id);
  list->setShowGrid(true);
  list->SetRowHeight(kBillListRowHeight);
  list->InsertColumns(columns);
  return list;
}

void AppendBillListRow(clientui::CListCtrlEx* list, const RowCells& cells, ui::COLORREF background) {
  // AppendItem returns the new row's index, which addresses its cells below.
  const int row = list->AppendItem(cells.texts);
  // Each listed (column, colour) pair colours that cell's text, in the order the pairs are listed.
  for (const auto& [column, color] : cells.textColors) list->SetCellTextColor(column, row, color);
  // The background covers only as many columns as the row has texts.
  for (std::size_t c = 0; c < cells.texts.size(); ++c) list->SetCellBkColor(static_cast<int>(c), row, background);
}

void AppendBillRows(clientui::CListCtrlEx* list, const std::vector<_SAS_BILLROWREC>& rows, bool trade,
                    const clientnet::RowShades& shades) {
  // The shade comes from the index within this call, so every bill's first row gets
  // ShadeOfRow(shades, 0).
  for (std::size_t i = 0; i < rows.size(); ++i)
    AppendBillListRow(list, BillRowCells(rows[i], trade), clientnet::ShadeOfRow(shades, static_cast<int>(i)));
}

}  // namespace velk::billcommon
