// See stock_report_rows.h.
#include "finance/queries/stock_report_rows.h"

namespace velk::finance {
namespace {

using clientnet::StockFigure;

// The false first field and the zero money mark this figure as a quantity; Money below sets the
// flag and carries only the amount.
StockFigure Quantity(std::int64_t quantity) { return {false, quantity, 0}; }
StockFigure Money(double money) { return {true, 0, money}; }

// Appends right-aligned figure columns after the given leading ones, cycling the widths by index:
// {70, 80} over eight headings gives 70, 80, 70, 80 and so on, while {60} gives 60 to every
// heading.
ReportColumns WithFigureColumns(ReportColumns columns, const std::vector<const char*>& headings,
                                const std::vector<int>& widths) {
  for (std::size_t i = 0; i < headings.size(); ++i)
    columns.push_back({headings[i], kAlignRight, widths[i % widths.size()]});
  return columns;
}

}  // namespace

// Figures go open, debit, credit, close, each as a quantity then a money, matching the money
// view's heading order.
clientnet::StockRecord InvtStatRecord(const clientnet::_FINSHEETLINE& l) {
  return {l.InventoryName,
          l.Model,
          l.Unit,
          {Quantity(l.OpenAmount), Money(l.OpenSum), Quantity(l.DebitAmount), Money(l.DebitSum),
           Quantity(l.CreditAmount), Money(l.CreditSum), Quantity(l.CloseAmount), Money(l.CloseSum)}};
}

std::vector<clientnet::ReportLine> InvtStatLines(const std::vector<clientnet::_FINSHEETLINE>& lines) {
  std::vector<clientnet::StockRecord> records;
  for (const clientnet::_FINSHEETLINE& line : lines) records.push_back(InvtStatRecord(line));
  return clientnet::StockLines(records, InvtStatRecord({}), false);
}

ReportColumns StockReportColumns(StockView view) {
  // Every view other than Money gets the stock-taking sheet's columns.
  if (view == StockView::Money)
    return WithFigureColumns(
        {{"商品名称", kAlignLeft, 140}, {"规格型号", kAlignLeft, 160}, {"单位", kAlignCenter, 50}},
        {"期初数量", "期初金额", "借方数量", "借方金额", "贷方数量", "贷方金额", "期末数量", "期末金额"}, {70, 80});
  return WithFigureColumns({{"商品名称", kAlignLeft, 95}, {"规格型号", kAlignLeft, 115}, {"单位", kAlignCenter, 45}},
                           {"期初数量", "采购入库", "销售出库", "拆并增加", "拆并减少", "盘点增益", "盘点损减",
                            "受托入库", "委托出库", "调拨入库", "调拨出库", "期末数量"},
                           {60});
}

}  // namespace velk::finance
