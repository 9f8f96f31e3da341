// See report_sheet_heading.h.
#include "clientnet/report_sheet_heading.h"

namespace velk::clientnet {

std::string DateRangeText(const std::string& startDate, const std::string& endDate) {
  return "日期范围从：" + startDate + "至" + endDate;
}

sheet::SheetHeading ConsignmentHeading(const ConsignmentScope& scope) {
  // The two texts are the heading's A1 and F1; the "\\" in the source is a single backslash
  // between goods and partner.
  return {"查询范围：" + scope.goods + "\\" + scope.partner, DateRangeText(scope.startDate, scope.endDate)};
}

sheet::SheetHeading StockTakingHeading(const StockTakingScope& scope) {
  // Stock-taking puts the scope and the date range in one text, 55 blanks apart, and leaves the
  // second heading text empty.
  return {"查询范围：" + scope.area + "--" + scope.goods + std::string(55, ' ') +
              DateRangeText(scope.startDate, scope.endDate),
          ""};
}

}  // namespace velk::clientnet
