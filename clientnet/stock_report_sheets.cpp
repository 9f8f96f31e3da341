// See stock_report_sheets.h.
#include "clientnet/stock_report_sheets.h"

#include <string_view>
#include <utility>

#include "platform/sheet/sheet_heading.h"

namespace velk::clientnet {
namespace {

sheet::SheetHeading StockTakingHeading(const StockSheetScope& s) {
  return sheet::StockTakingHeading({s.area, s.goods, s.startDate, s.endDate});
}

sheet::SheetHeading ConsignmentHeading(const StockSheetScope& s) {
  return sheet::ConsignmentHeading({s.goods, s.partner, s.startDate, s.endDate});
}

struct SheetKind {
  std::string_view fileName;
  bool hasF1;
  sheet::SheetHeading (*heading)(const StockSheetScope&);
};

// In StockSheet's order.
constexpr SheetKind kSheets[] = {
    {"InvtSheet.xlsx", false, &StockTakingHeading},
    {"ConsignInSheet.xlsx", true, &ConsignmentHeading},
    {"ConsignOutSheet.xlsx", true, &ConsignmentHeading},
};

}  // namespace

sheet::SheetContent StockSheetContent(StockSheet report, std::string caption, const StockSheetScope& scope,
                                      sheet::SheetTable table) {
  const SheetKind& kind = kSheets[static_cast<int>(report)];
  sheet::SheetContent content;
  content.layout = sheet::LayoutOfTable(table, kind.hasF1, kind.fileName);
  content.caption = std::move(caption);
  content.heading = kind.heading(scope);
  content.table = std::move(table);
  return content;
}

}  // namespace velk::clientnet
