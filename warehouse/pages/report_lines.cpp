// The lines of the report pages; see report_lines.h.
#include "warehouse/pages/report_lines.h"

#include <array>
#include <cstdint>

#include "platform/text/number.h"

namespace velk::warehouse {
namespace {

using clientnet::_CONSIGNSUMMARY_ITEM;
using clientnet::_STOCKSUMMARY_ITEM;

// Each stock line has twelve quantity cells, in the order QuantitiesOf lists them, from the
// opening to the closing quantity.
constexpr std::size_t kStockQuantities = 12;

std::array<std::int64_t, kStockQuantities> QuantitiesOf(const _STOCKSUMMARY_ITEM& s) {
  return {s.SOpen, s.SPurchase,      s.SSell,           s.SMerge,   s.SSplit,    s.SGain,
          s.SLost, s.SConsignmentIn, s.SConsignmentOut, s.SAllocIn, s.SAllocOut, s.SClose};
}

ui::COLORREF StockShade(int line) {
  switch (line % 3) {
    case 0: return ui::RGB(235, 235, 235);
    case 1: return ui::RGB(245, 245, 245);
    default: return ui::RGB(255, 255, 255);
  }
}

// Shared by the inbound and outbound reports. The caller chooses which four fields fill the open,
// moved, returned and close cells.
ReportLine ConsignLine(const _CONSIGNSUMMARY_ITEM& c, std::int64_t open, std::int64_t moved, std::int64_t returned,
                       std::int64_t close) {
  return {{c.BsRelationName, c.InventoryName, c.Model, c.Unit, text::FormatInt(open), text::FormatInt(moved),
           text::FormatInt(returned), text::FormatInt(close)},
          std::nullopt};
}

}  // namespace

// Totals add only the lines kept, so hidden all-zero rows change nothing. The totals line is
// always appended, so no items still gives one line of twelve zeros.
std::vector<ReportLine> StockSheetLines(const std::vector<_STOCKSUMMARY_ITEM>& items, bool hideZeroRows) {
  std::vector<ReportLine> lines;
  std::array<std::int64_t, kStockQuantities> totals{};
  for (const _STOCKSUMMARY_ITEM& item : items) {
    const auto quantities = QuantitiesOf(item);
    bool allZero = true;
    for (std::int64_t q : quantities) allZero = allZero && q == 0;
    if (hideZeroRows && allZero) continue;
    // Shading by lines.size() rather than the item's position keeps the three-colour cycle
    // unbroken when zero rows are skipped.
    ReportLine line{{item.InventoryName, item.Model, item.Unit}, StockShade(static_cast<int>(lines.size()))};
    for (std::size_t i = 0; i < kStockQuantities; ++i) {
      line.cells.push_back(text::FormatInt(quantities[i]));
      totals[i] += quantities[i];
    }
    lines.push_back(std::move(line));
  }
  // The totals line has no shade, and its blank model and unit cells keep its twelve totals under
  // the item quantities.
  ReportLine sum{{kTotalsLineText, "", ""}, std::nullopt};
  for (std::int64_t t : totals) sum.cells.push_back(text::FormatInt(t));
  lines.push_back(std::move(sum));
  return lines;
}

std::vector<ReportLine> ConsignInLines(const std::vector<_CONSIGNSUMMARY_ITEM>& items) {
  std::vector<ReportLine> lines;
  for (const _CONSIGNSUMMARY_ITEM& c : items)
    lines.push_back(ConsignLine(c, c.OpenReceived, c.DebitReceived, c.CreditReceived, c.CloseReceived));
  return lines;
}

// Outbound swaps debit and credit relative to inbound: the moved cell takes CreditConsigned and
// the returned cell takes DebitConsigned.
std::vector<ReportLine> ConsignOutLines(const std::vector<_CONSIGNSUMMARY_ITEM>& items) {
  std::vector<ReportLine> lines;
  for (const _CONSIGNSUMMARY_ITEM& c : items)
    lines.push_back(ConsignLine(c, c.OpenConsigned, c.CreditConsigned, c.DebitConsigned, c.CloseConsigned));
  return lines;
}

}  // namespace velk::warehouse
