// Report lines (clientnet/stock_report_lines.h) shown in a report list, the same in every
// program that shows them: each line appended with its cells in column order, every cell of a
// shaded line given its shade.
#pragma once

#include <vector>

#include "clientnet/stock_report_lines.h"

namespace velk::clientui {

class CListCtrlEx;

void AppendReportLines(CListCtrlEx* list, const std::vector<clientnet::ReportLine>& lines);

}  // namespace velk::clientui
