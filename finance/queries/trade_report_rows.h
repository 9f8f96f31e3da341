// The trade reports under the partner and member finance queries' tabs: goods sold (per
// goods or per voucher line), goods bought, and a member's sales per customer.
//
// Sales: "商品名称" 130 L, "规格型号" 140 L, "单位" 40 C, "数量" 50 R, "售价" 60 R, "销售金额",
//   "销售成本", "销售利润" 70 R; cells: name, model, unit, quantity, money / quantity, money,
//   cost, money - cost.
// Purchases: "商品名称" 180 L, "规格型号" 190 L, "单位" 50 C, "数量" 60 R, "单价" 70 R, "采购金额"
//   80 R; cells: name, model, unit, quantity, money / quantity, money.
// Customers: "客户名称" 240 L, "销售金额", "销售成本", "销售利润" 130 R.
// A unit price of a quantity 0 stays empty.
#pragma once

#include <vector>

#include "clientnet/trade_statistics_requests.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

ReportColumns GoodsSalesColumns();
ReportRow GoodsSalesRow(const clientnet::_GOODSSALES_ITEM& item);

ReportColumns GoodsPurchaseColumns();
ReportRow GoodsPurchaseRow(const clientnet::_GOODSSALES_ITEM& item);

ReportColumns CustomerSalesColumns();
ReportRow CustomerSalesRow(const clientnet::_CUSTOMERSALES_ITEM& item);

}  // namespace velk::finance
