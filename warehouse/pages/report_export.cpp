// What a report page exports; see report_export.h.
#include "warehouse/pages/report_export.h"

#include "platform/sheet/sheet_heading.h"

namespace velk::warehouse {

// The stock-sheet report gets the stock-taking heading of area, goods and dates. Every other
// report kind gets the consignment heading of goods, relation and dates. The table is moved in
// unchanged.
sheet::SheetContent ReportSheetContent(const ReportPageKind& kind, const ReportScope& scope, sheet::SheetTable table) {
  sheet::SheetContent content;
  content.layout = kind.layout;
  content.caption = kind.caption;
  content.heading = kind.report == ReportKind::kStockSheet
                        ? sheet::StockTakingHeading({scope.area, scope.goods, scope.startDate, scope.endDate})
                        : sheet::ConsignmentHeading({scope.goods, scope.relation, scope.startDate, scope.endDate});
  content.table = std::move(table);
  return content;
}

}  // namespace velk::warehouse
