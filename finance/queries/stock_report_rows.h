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
//     "调拨出库", "期末数量"
//
// The lines under the columns, their shades, the totals line and the stock-taking sheet's
// zero-row filter are the warehouse client's too (clientnet/stock_report_lines.h); the money
// view is built on the same rules.
#pragma once

#include <vector>

#include "clientnet/finsheet_requests.h"
#include "clientnet/stock_report_lines.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

enum class StockView { Money, StockTaking };

clientnet::StockRecord InvtStatRecord(const clientnet::_FINSHEETLINE& line);  // the money view's

// The money view's lines: every record, shaded, then the totals line.
std::vector<clientnet::ReportLine> InvtStatLines(const std::vector<clientnet::_FINSHEETLINE>& lines);

ReportColumns StockReportColumns(StockView view);

}  // namespace velk::finance
