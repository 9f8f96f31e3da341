// The query dialogs' report lists, filled from the tables of report_table.h: a list with
// grid lines and full-row selection, its columns replaced by a column table, rows appended
// from row texts.
#pragma once

#include <vector>

#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

// A report list with that resource id: grid lines, full-row selection, rows rowHeight high.
clientui::CListCtrlEx* MakeReportList(int id, int rowHeight);

// Deletes every row and column, then inserts the table's columns.
void ResetColumns(clientui::CListCtrlEx* list, const ReportColumns& columns);
// Appends the rows (a single row: CListCtrlEx::AppendItem).
void AppendRows(clientui::CListCtrlEx* list, const std::vector<ReportRow>& rows);

}  // namespace velk::finance
