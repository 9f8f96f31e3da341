// See report_list.h.
#include "finance/queries/report_list.h"

#include "platform/ui/control_id.h"

namespace velk::finance {

clientui::CListCtrlEx* MakeReportList(int id, int rowHeight) {
  auto* list = new clientui::CListCtrlEx;
  ui::SetCtrlId(list, id);
  list->setShowGrid(true);
  list->SetRowHeight(rowHeight);
  return list;
}

void ResetColumns(clientui::CListCtrlEx* list, const ReportColumns& columns) {
  // Rows go before columns, and the column count drops to 0, so the new table replaces the old
  // columns rather than adding to them.
  list->DeleteAllItems();
  list->setColumnCount(0);
  list->InsertColumns(columns);
}

void AppendRows(clientui::CListCtrlEx* list, const std::vector<ReportRow>& rows) {
  // Each row appended in order; nothing is cleared first.
  for (const ReportRow& row : rows) list->AppendItem(row);
}

}  // namespace velk::finance
