// The heading texts of the exports, built the same way by every report that exports a layout
// (the finance statistics dialogs and the warehouse pages), from what their controls show:
//   consignment  A1 "查询范围：" goods "\" partner     F1 "日期范围从：" start "至" end
//   stock-taking A1 "查询范围：" area "--" goods, 55 blanks, "日期范围从：" start "至" end
// Dates come as the date controls show them ("yyyy-MM-dd").
#pragma once

#include <string>

#include "platform/sheet/sheet_content.h"

namespace velk::clientnet {

struct ConsignmentScope {
  std::string goods;    // the goods picker's shown name
  std::string partner;  // the business-relation picker's shown name
  std::string startDate;
  std::string endDate;
};

struct StockTakingScope {
  std::string area;   // the storage area's name
  std::string goods;  // the goods picker's shown name
  std::string startDate;
  std::string endDate;
};

// "日期范围从：" start "至" end, the date range as every heading writes it.
std::string DateRangeText(const std::string& startDate, const std::string& endDate);

sheet::SheetHeading ConsignmentHeading(const ConsignmentScope& scope);
sheet::SheetHeading StockTakingHeading(const StockTakingScope& scope);

}  // namespace velk::clientnet
