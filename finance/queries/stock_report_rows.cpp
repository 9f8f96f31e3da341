// See stock_report_rows.h.
#include "finance/queries/stock_report_rows.h"

#include <algorithm>

#include "clientnet/money_text.h"
#include "finance/queries/cent_sum.h"

namespace velk::finance {
namespace {

StockFigure Quantity(std::int64_t quantity) { return {false, quantity, 0}; }
StockFigure Money(double money) { return {true, 0, money}; }

std::string FigureCell(const StockFigure& f) {
  return f.isMoney ? clientnet::MoneyText(f.money) : std::to_string(f.quantity);
}

bool AllZero(const StockRecord& record) {
  return std::all_of(record.figures.begin(), record.figures.end(),
                     [](const StockFigure& f) { return f.isMoney ? CentSum(f.money).IsZero() : f.quantity == 0; });
}

ReportColumns WithFigureColumns(ReportColumns columns, const std::vector<const char*>& headings,
                                const std::vector<int>& widths) {
  for (std::size_t i = 0; i < headings.size(); ++i)
    columns.push_back({headings[i], kAlignRight, widths[i % widths.size()]});
  return columns;
}

}  // namespace

StockRecord InvtStatRecord(const clientnet::_FINSHEETLINE& l) {
  return {l.InventoryName,
          l.Model,
          l.Unit,
          {Quantity(l.OpenAmount), Money(l.OpenSum), Quantity(l.DebitAmount), Money(l.DebitSum),
           Quantity(l.CreditAmount), Money(l.CreditSum), Quantity(l.CloseAmount), Money(l.CloseSum)}};
}

StockRecord InvtSheetRecord(const clientnet::_STOCKSUMMARY_ITEM& i) {
  return {i.InventoryName,
          i.Model,
          i.Unit,
          {Quantity(i.SOpen), Quantity(i.SPurchase), Quantity(i.SSell), Quantity(i.SMerge), Quantity(i.SSplit),
           Quantity(i.SGain), Quantity(i.SLost), Quantity(i.SConsignmentIn), Quantity(i.SConsignmentOut),
           Quantity(i.SAllocIn), Quantity(i.SAllocOut), Quantity(i.SClose)}};
}

ReportColumns StockReportColumns(StockView view) {
  if (view == StockView::Money)
    return WithFigureColumns(
        {{"商品名称", kAlignLeft, 140}, {"规格型号", kAlignLeft, 160}, {"单位", kAlignCenter, 50}},
        {"期初数量", "期初金额", "借方数量", "借方金额", "贷方数量", "贷方金额", "期末数量", "期末金额"}, {70, 80});
  return WithFigureColumns({{"商品名称", kAlignLeft, 95}, {"规格型号", kAlignLeft, 115}, {"单位", kAlignCenter, 45}},
                           {"期初数量", "采购入库", "销售出库", "拆并增加", "拆并减少", "盘点增益", "盘点损减",
                            "受托入库", "委托出库", "调拨入库", "调拨出库", "期末数量"},
                           {60});
}

StockReport StockReportOf(StockView view, const std::vector<StockRecord>& records, bool hideZeroRows) {
  // The figure columns' kinds, whatever the answer holds.
  const StockRecord shape = view == StockView::Money ? InvtStatRecord({}) : InvtSheetRecord({});
  const std::size_t n = shape.figures.size();
  StockReport report;
  std::vector<std::int64_t> quantities(n);
  std::vector<CentSum> amounts(n);
  for (const StockRecord& record : records) {
    if (hideZeroRows && AllZero(record)) continue;
    ReportRow row = {record.name, record.model, record.unit};
    for (std::size_t c = 0; c < n && c < record.figures.size(); ++c) {
      const StockFigure& f = record.figures[c];
      row.push_back(FigureCell(f));
      quantities[c] += f.quantity;
      if (f.isMoney) amounts[c].Add(f.money);
    }
    report.rows.push_back(std::move(row));
  }
  report.totals = {kTotalsRowText, "", ""};
  for (std::size_t c = 0; c < n; ++c)
    report.totals.push_back(shape.figures[c].isMoney ? amounts[c].Text() : std::to_string(quantities[c]));
  return report;
}

RowColor StockRowColor(int shownRow) {
  static constexpr RowColor kShades[] = {{235, 235, 235}, {245, 245, 245}, {255, 255, 255}};
  return kShades[shownRow % 3];
}

}  // namespace velk::finance
