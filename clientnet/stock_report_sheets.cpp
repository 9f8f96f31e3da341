// See stock_report_sheets.h.
#include "clientnet/stock_report_sheets.h"

#include <string_view>
#include <utility>

#include "clientnet/report_sheet_heading.h"

namespace velk::clientnet {
namespace {

// Both the stock-taking and the stock-in-money sheets use this heading; it leaves the partner out.
sheet::SheetHeading StockTakingHeadingOf(const StockSheetScope& s) {
  return StockTakingHeading({s.area, s.goods, s.startDate, s.endDate});
}

sheet::SheetHeading ConsignmentHeadingOf(const StockSheetScope& s) {
  return ConsignmentHeading({s.goods, s.partner, s.startDate, s.endDate});
}

// hasF1 goes to LayoutOfTable; only the consignment kinds set it, matching their date cell in F1.
struct SheetKind {
  std::string_view fileName;
  bool hasF1;
  sheet::SheetHeading (*heading)(const StockSheetScope&);
};

// In StockSheet's order.
constexpr SheetKind kSheets[] = {
    {"InvtSheet.xlsx", false, &StockTakingHeadingOf},
    {"ConsignInSheet.xlsx", true, &ConsignmentHeadingOf},
    {"ConsignOutSheet.xlsx", true, &ConsignmentHeadingOf},
    {"InvtStatSheet.xlsx", false, &StockTakingHeadingOf},
};

}  // namespace

sheet::SheetContent StockSheetContent(StockSheet report, std::string caption, const StockSheetScope& scope,
                                      sheet::SheetTable table) {
  // The enum's value indexes kSheets, so the rows must keep StockSheet's order: kStockMoney, 3,
  // picks InvtStatSheet.xlsx.
  const SheetKind& kind = kSheets[static_cast<int>(report)];
  sheet::SheetContent content;
  // The layout is read from the table before the table is moved into content.
  content.layout = sheet::LayoutOfTable(table, kind.hasF1, kind.fileName);
  content.caption = std::move(caption);
  content.heading = kind.heading(scope);
  content.table = std::move(table);
  return content;
}

}  // namespace velk::clientnet
