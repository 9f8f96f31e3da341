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
  list->DeleteAllItems();
  list->setColumnCount(0);
  int n = 0;
  for (const ReportColumn& c : columns) list->InsertColumn(n++, QString::fromUtf8(c.heading), c.format, c.width);
}

int AppendRow(clientui::CListCtrlEx* list, const ReportRow& row) {
  const int at = list->InsertItem(list->GetItemCount(), row.empty() ? QString() : QString::fromStdString(row[0]));
  for (std::size_t c = 1; c < row.size(); ++c)
    list->SetItemText(at, static_cast<int>(c), QString::fromStdString(row[c]));
  return at;
}

void AppendRows(clientui::CListCtrlEx* list, const std::vector<ReportRow>& rows) {
  for (const ReportRow& row : rows) AppendRow(list, row);
}

}  // namespace velk::finance
