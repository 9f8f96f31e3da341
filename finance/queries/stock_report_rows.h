// The two stock reports of the finance client, per goods record over a date range, for one
// storage area or all:
//
//   money view (request 50595, "库存商品统计表"): "商品名称" 140 L, "规格型号" 160 L, "单位" 50 C,
//     then right-aligned: "期初数量" 70, "期初金额" 80, "借方数量" 70, "借方金额" 80,
//     "贷方数量" 70, "贷方金额" 80, "期末数量" 70, "期末金额" 80 (ledger 1405's quantities and
//     amounts of the goods record)
//   stock-taking sheet (request 32183, "库存盘点表"): "商品名称" 95 L, "规格型号" 115 L, "单位"
//     45 C, then twelve quantities right-aligned, 60 each: "期初数量", "采购入库", "销售出库",
//     "拆并增加", "拆并减少", "盘点增益", "盘点损减", "受托入库", "委托出库", "调拨入库",
//     "调拨出库", "期末数量" (the record holds the consignment pair the other way round)
//
// Rows in answer order; the stock-taking sheet may leave out records whose twelve quantities
// are all zero. The shown rows are shaded by their index among the shown rows, modulo 3:
// RGB(235,235,235), RGB(245,245,245), RGB(255,255,255). A totals row follows: "【合  计】" and
// the sum of each figure column over the shown rows (quantities "%-d", amounts summed in
// whole cents, "%-.2f").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/stock_requests.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

inline constexpr const char* kTotalsRowText = "【合  计】";

// One figure column of a record: a whole quantity or an amount of money.
struct StockFigure {
  bool isMoney = false;
  std::int64_t quantity = 0;
  double money = 0;
};

struct StockRecord {
  std::string name, model, unit;
  std::vector<StockFigure> figures;  // one per figure column, in column order
};

enum class StockView { Money, StockTaking };

StockRecord InvtStatRecord(const clientnet::_FINSHEETLINE& line);        // the money view's
StockRecord InvtSheetRecord(const clientnet::_STOCKSUMMARY_ITEM& item);  // the stock-taking sheet's

ReportColumns StockReportColumns(StockView view);

struct StockReport {
  std::vector<ReportRow> rows;  // the shown records
  ReportRow totals;
};

// The rows to show and the totals row; with hideZeroRows a record whose figures are all zero
// gets no row and does not count in the totals.
StockReport StockReportOf(StockView view, const std::vector<StockRecord>& records, bool hideZeroRows);

struct RowColor {
  int r, g, b;
};
// The background of every cell of the shown row at that index (the totals row has none).
RowColor StockRowColor(int shownRow);

}  // namespace velk::finance
