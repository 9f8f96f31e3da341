// Trade summaries of partners and members (50543 to 50549), from the posted voucher lines
// of the year the body names (query_periods.h), AccDate within the body's period. Records
// in wire/trade_summary_records.h.
//
//   sales      credit lines of 6001 and debit lines of 6401 under sub-account 10000002;
//              income and cost are paired by goods (per line: by voucher and goods, every
//              income line with every cost line), so goods with only one of them drop out
//   purchases  debit lines of 1405
//   50543/50545/50547 one record per goods whose summed quantity is not 0; 50544/50546/
//   50548 one record per line whose quantity or money is not 0; ordered by goods name,
//   model, unit, then average price (money / quantity), lowest first
//   50549      a member's income and cost per business relation having both, by name
// The relation or member is the body's id. Goods and relations lend their names; lines whose
// goods or relation is gone are summed under its id without a name. Money is summed in whole cents. Status = records.
//
// Failure: -(number * 100 + 1) "日期格式不正确！"  a date that is not a real date.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterTradeSummaryHandlers(HandlerTable& table);

int HandleBsRlSalesByGoods(RequestContext& ctx);       // 50543
int HandleBsRlSalesLines(RequestContext& ctx);         // 50544
int HandleBsRlPurchasesByGoods(RequestContext& ctx);   // 50545
int HandleBsRlPurchaseLines(RequestContext& ctx);      // 50546
int HandleMemberSalesByGoods(RequestContext& ctx);     // 50547
int HandleMemberSalesLines(RequestContext& ctx);       // 50548
int HandleMemberCustomerSummary(RequestContext& ctx);  // 50549

}  // namespace velk::server
