// See stock_report_lines.h.
#include "clientnet/stock_report_lines.h"

#include <algorithm>

#include "clientnet/cent_sum.h"
#include "clientnet/money_text.h"
#include "platform/text/number.h"

namespace velk::clientnet {
namespace {

// A figure that is a quantity and carries no money.
StockFigure Quantity(std::int64_t quantity) { return {false, quantity, 0}; }

std::string FigureCell(const StockFigure& f) { return f.isMoney ? MoneyText(f.money) : text::FormatInt(f.quantity); }

bool AllZero(const StockRecord& record) {
  // Money is tested through CentSum rather than compared as a double.
  return std::all_of(record.figures.begin(), record.figures.end(),
                     [](const StockFigure& f) { return f.isMoney ? CentSum(f.money).IsZero() : f.quantity == 0; });
}

}  // namespace

StockRecord StockTakingRecord(const _STOCKSUMMARY_ITEM& i) {
  // Twelve quantities in the stock-taking column order, from the opening to the closing stock.
  return {i.InventoryName,
          i.Model,
          i.Unit,
          {Quantity(i.SOpen), Quantity(i.SPurchase), Quantity(i.SSell), Quantity(i.SMerge), Quantity(i.SSplit),
           Quantity(i.SGain), Quantity(i.SLost), Quantity(i.SConsignmentIn), Quantity(i.SConsignmentOut),
           Quantity(i.SAllocIn), Quantity(i.SAllocOut), Quantity(i.SClose)}};
}

std::vector<ReportLine> StockLines(const std::vector<StockRecord>& records, const StockRecord& shape,
                                   bool hideZeroRows) {
  // The shape decides the column count and which totals are money; a record with fewer figures
  // gets fewer cells, and extra figures are ignored.
  const std::size_t n = shape.figures.size();
  std::vector<ReportLine> lines;
  std::vector<std::int64_t> quantities(n);
  std::vector<CentSum> amounts(n);
  for (const StockRecord& record : records) {
    if (hideZeroRows && AllZero(record)) continue;
    // The shade follows the count of lines shown so far, so hidden zero rows do not break the
    // three-line banding.
    ReportLine line{{record.name, record.model, record.unit}, StockLineShade(static_cast<int>(lines.size()))};
    for (std::size_t c = 0; c < n && c < record.figures.size(); ++c) {
      const StockFigure& f = record.figures[c];
      line.cells.push_back(FigureCell(f));
      // Quantities are summed for every figure and money through CentSum; the totals cell uses
      // whichever the shape marks.
      quantities[c] += f.quantity;
      if (f.isMoney) amounts[c].Add(f.money);
    }
    lines.push_back(std::move(line));
  }
  // The totals line is added even when no record is shown, and it has no shade.
  ReportLine totals{{kTotalsLineText, "", ""}, std::nullopt};
  for (std::size_t c = 0; c < n; ++c)
    totals.cells.push_back(shape.figures[c].isMoney ? amounts[c].Text() : text::FormatInt(quantities[c]));
  lines.push_back(std::move(totals));
  return lines;
}

std::vector<ReportLine> StockTakingLines(const std::vector<_STOCKSUMMARY_ITEM>& items, bool hideZeroRows) {
  std::vector<StockRecord> records;
  for (const _STOCKSUMMARY_ITEM& item : items) records.push_back(StockTakingRecord(item));
  // A default item gives twelve quantity figures, the shape the totals need.
  return StockLines(records, StockTakingRecord({}), hideZeroRows);
}

ui::COLORREF StockLineShade(int shownLine) {
  static constexpr ui::COLORREF kShades[] = {ui::RGB(235, 235, 235), ui::RGB(245, 245, 245), ui::RGB(255, 255, 255)};
  return kShades[shownLine % 3];
}

const ConsignSide kConsignInSide{&RequestConsignInSummary, &_CONSIGNSUMMARY_ITEM::OpenReceived,
                                 &_CONSIGNSUMMARY_ITEM::DebitReceived, &_CONSIGNSUMMARY_ITEM::CreditReceived,
                                 &_CONSIGNSUMMARY_ITEM::CloseReceived};
// The out side reads credit before debit, where the in side reads debit before credit.
const ConsignSide kConsignOutSide{&RequestConsignOutSummary, &_CONSIGNSUMMARY_ITEM::OpenConsigned,
                                  &_CONSIGNSUMMARY_ITEM::CreditConsigned, &_CONSIGNSUMMARY_ITEM::DebitConsigned,
                                  &_CONSIGNSUMMARY_ITEM::CloseConsigned};

std::vector<ReportLine> ConsignLines(const ConsignSide& side, const std::vector<_CONSIGNSUMMARY_ITEM>& items) {
  std::vector<ReportLine> lines;
  // Consignment lines keep every item, with no shade and no totals line.
  for (const _CONSIGNSUMMARY_ITEM& c : items)
    lines.push_back(
        {{c.BsRelationName, c.InventoryName, c.Model, c.Unit, text::FormatInt(c.*side.open),
          text::FormatInt(c.*side.moved), text::FormatInt(c.*side.returned), text::FormatInt(c.*side.close)},
         std::nullopt});
  return lines;
}

}  // namespace velk::clientnet
