// The lists of the query dialogs described as tables: each column's heading, alignment and
// width, and each row as the texts of its cells. The Qt-free rules build these; the
// dialogs put them into their report lists (report_list.h) unchanged.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/list_column.h"

namespace velk::finance {

using ui::kAlignCenter;
using ui::kAlignLeft;
using ui::kAlignRight;
using ReportColumn = ui::ListColumn;
using ReportColumns = std::vector<ReportColumn>;
using ReportRow = std::vector<std::string>;  // one text per column; missing cells are empty

}  // namespace velk::finance
