// See report_line_list.h.
#include "clientnet/ui/report_line_list.h"

#include "clientnet/ui/list_ctrl_ex.h"

namespace velk::clientui {

void AppendReportLines(CListCtrlEx* list, const std::vector<clientnet::ReportLine>& lines) {
  for (const clientnet::ReportLine& line : lines) {
    // AppendItem returns the new row's index, which the shading below uses.
    const int at = list->AppendItem(line.cells);
    // A line without a background keeps the list's own colours; a shaded one colours every column
    // of its row.
    if (!line.background) continue;
    for (int column = 0; column < list->columnCount(); ++column) list->SetCellBkColor(column, at, *line.background);
  }
}

}  // namespace velk::clientui
