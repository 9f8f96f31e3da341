// Request 50595, the goods money summary: for one goods record or every goods record under
// a goods directory, the quantity and money of the stock ledger 1405 over a period of the
// year the body names (query_periods.h), in one storage area (SubId above 0) or all.
// Records in wire/goods_money_records.h.
//
// The goods are the one record when its Style is 32 or more, else every leaf below the
// directory, chosen in the statement that reads their names (tree_records.h ChosenSql), in
// the request's database.
//
// Figures of a goods record: the sums over its keys (storage areas) by the period rule of
// financial_sheet.h: a key opens with its latest closing before the period, moves by its
// rows in the period and closes with its latest closing in it, so an area that did not move
// still counts with opening = closing. Goods whose eight figures are all 0 are left out.
// Ordered by goods name, model and unit; status = records.
//
// Failures:
//   -5059501 "起始日期不能晚于截止日期！"  from date later than to date
//   -5059502 "日期格式不正确！"            a date that is not a real date
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterGoodsMoneySummaryHandler(HandlerTable& table);

int HandleGoodsMoneySummary(RequestContext& ctx);  // 50595

}  // namespace velk::server
