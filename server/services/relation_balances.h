// Relation balances and goods costs, read from the request's database. Records in
// wire/relation_balance_records.h.
//
//   50573 the balances of business relations on the seven current-account ledgers: per
//         ledger the sum of the latest closing money of every key of the relation. Id 0:
//         every relation record; mode 1: the records under directory Id; mode 2: the records in the charge of member
//         Id; any other mode: relation Id. Ordered by name; a relation without lines has 0.00; status = relations.
//   50581 the unit cost of a goods record in a storage area: closing money / closing
//         quantity of its key (1405, area, goods) when that quantity is not 0 and the cost
//         comes to at least a cent; else its moving-average cost; else 0.00 with found 0.
//         Status 1.
//   50582 the moving-average cost of each goods id of the body, in body order; an id that
//         names no goods record gives no record and the records after it move up. The
//         answer holds the records found and nothing else; status = records found.
//
// Failures:
//   -5058101 "未找到指定的记录！"              50581, the goods id names no goods record
//   -5058201 MSG_GOODS_COUNT_BODY            50582, the body holds fewer ids than it counts
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

inline constexpr const char* MSG_GOODS_NOT_FOUND = "未找到指定的记录！";
inline constexpr const char* MSG_GOODS_COUNT_BODY = "商品编号的数目与请求数据的长度不符！";

void RegisterRelationBalanceHandlers(HandlerTable& table);

int HandleBsRlBalances(RequestContext& ctx);  // 50573
int HandleGoodsCost(RequestContext& ctx);     // 50581
int HandleGoodsAvgCost(RequestContext& ctx);  // 50582

}  // namespace velk::server
