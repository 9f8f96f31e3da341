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
// The lines (which of the record's sums each twin reads), its request and its export are the
// warehouse client's too: clientnet's stock_report_lines.h and stock_report_sheets.h.
#pragma once

#include "clientnet/stock_report_lines.h"
#include "clientnet/stock_report_sheets.h"
#include "finance/queries/report_table.h"

namespace velk::finance {

struct ConsignStatKind {
  const char* caption;
  const char* partnerHeading;
  const char* movedHeading;
  clientnet::StockSheet sheet;
  const clientnet::ConsignSide& side;
};

const ConsignStatKind& ConsignInStat();
const ConsignStatKind& ConsignOutStat();

ReportColumns ConsignStatColumns(const ConsignStatKind& kind);

}  // namespace velk::finance
