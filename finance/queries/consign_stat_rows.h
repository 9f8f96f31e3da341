// The consignment statistics of the finance client, per business partner and goods over a
// date range, in two twins that differ only in this table: goods held on consignment for
// partners (request 32184) and goods given out on consignment to them (32185).
//
//   col  in ("受托商品统计表")   out ("委托商品统计表")   width, alignment   value
//   0    "委托单位"              "受托单位"               220 left           partner
//   1    "商品名称"                                       174 left           goods name
//   2    "规格型号"                                       200 left           model
//   3    "计量单位"                                        60 centred        unit
//   4    "期初数量"                                        80 right          opening
//   5    "受托数量"              "委托数量"                80 right          taken in / given out
//   6    "返还数量"                                        80 right          returned
//   7    "期末数量"                                        80 right          closing
// Quantities "%-d". Each twin exports to its own spreadsheet layout.
//
// The server counts goods at consignees as a negative balance, so of its two movement sums
// for 32185 the debit side is what came back and the credit side what was given out: the
// out twin reads them crosswise (given out from the credit sum, returned from the debit
// sum), where the in twin takes the debit sum (taken in) and the credit sum (returned) as
// they come.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "clientnet/stock_requests.h"
#include "finance/queries/report_table.h"
#include "platform/sheet/sheet_content.h"

namespace velk::finance {

using ConsignSummaryRequest = clientnet::_NET_RESULT (*)(clientnet::_NETSERVICE_PARA, std::string_view, int, int, int,
                                                         int, int, std::string_view, std::string_view,
                                                         std::vector<clientnet::_CONSIGNSUMMARY_ITEM>*);

struct ConsignStatKind {
  const char* caption;
  const char* partnerHeading;
  const char* movedHeading;
  sheet::SheetLayout layout;
  ConsignSummaryRequest request;
  // The quantities of the record the request fills: opening, taken in or given out,
  // returned, closing.
  std::int64_t clientnet::_CONSIGNSUMMARY_ITEM::*open;
  std::int64_t clientnet::_CONSIGNSUMMARY_ITEM::*moved;
  std::int64_t clientnet::_CONSIGNSUMMARY_ITEM::*returned;
  std::int64_t clientnet::_CONSIGNSUMMARY_ITEM::*close;
};

const ConsignStatKind& ConsignInStat();
const ConsignStatKind& ConsignOutStat();

ReportColumns ConsignStatColumns(const ConsignStatKind& kind);
ReportRow ConsignStatRow(const ConsignStatKind& kind, const clientnet::_CONSIGNSUMMARY_ITEM& item);

}  // namespace velk::finance
