// What "导出到Excel" of a report page writes (platform/sheet): the layout of its kind, the
// page's caption as the sheet's name, the heading built from what the page's controls show,
// and the list as shown (line i on sheet row i + 3, the stock sheet's totals line included).
//   stock sheet   A1 "查询范围：" area "--" goods, 55 blanks, "日期范围从：" start "至" end
//   consignment   A1 "查询范围：" goods "\" relation; F1 "日期范围从：" start "至" end
#pragma once

#include <string>

#include "platform/sheet/sheet_content.h"
#include "warehouse/pages/report_page_kinds.h"

namespace velk::warehouse {

// The names and dates as the page shows them.
struct ReportScope {
  std::string area;      // the current storage area's name
  std::string goods;     // the goods filter's shown name
  std::string relation;  // the business-relation filter's (consignment pages)
  std::string startDate;
  std::string endDate;
};

sheet::SheetContent ReportSheetContent(const ReportPageKind& kind, const ReportScope& scope, sheet::SheetTable table);

}  // namespace velk::warehouse
