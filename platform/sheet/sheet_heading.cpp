// See sheet_heading.h.
#include "platform/sheet/sheet_heading.h"

namespace velk::sheet {
namespace {

std::string DateRange(const std::string& start, const std::string& end) { return "日期范围从：" + start + "至" + end; }

}  // namespace

SheetHeading ConsignmentHeading(const ConsignmentScope& scope) {
  // A1 joins goods and partner with a backslash, and F1 carries the date range.
  return {"查询范围：" + scope.goods + "\\" + scope.partner, DateRange(scope.startDate, scope.endDate)};
}

SheetHeading StockTakingHeading(const StockTakingScope& scope) {
  // Scope and date range share A1, 55 spaces apart; F1 stays empty.
  return {
      "查询范围：" + scope.area + "--" + scope.goods + std::string(55, ' ') + DateRange(scope.startDate, scope.endDate),
      ""};
}

}  // namespace velk::sheet
