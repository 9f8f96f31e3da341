// The warehouse client's three report pages as one table: the stock sheet "库存盘点" (32183),
// the consignment-in statistics "受托统计" (32184) and the consignment-out statistics
// "委托统计" (32185). CReportSheetPage (report_sheet_page.h) is the one page built from a row.
//
// Columns (width; text left, unit centred, quantities right):
//   库存盘点  商品名称 180, 规格型号 180, 单位 60, twelve quantities of 65: 期初数量 采购入库
//            销售出库 拆并增加 拆并减少 盘点增益 盘点损减 商品受托 商品委托 调拨入库 调拨出库 期末数量
//   受托统计  委托单位 180, 商品名称 180, 规格型号 180, 计量单位 60, 期初数量 受托数量 返还数量
//            期末数量 of 70
//   委托统计  受托单位 180, ... 期初数量 委托数量 返还数量 期末数量 of 70
// The lines under them and the export are the finance client's too: clientnet's
// stock_report_lines.h and stock_report_sheets.h.
#pragma once

#include <vector>

#include "clientnet/stock_report_lines.h"
#include "clientnet/stock_report_sheets.h"
#include "platform/ui/list_column.h"

namespace velk::warehouse {

struct ReportPageKind {
  int tab;                // index in the sheet, and the value stored under "ActivePage"
  const char* className;  // CInvtSheetPage ...
  const char* caption;
  clientnet::StockSheet sheet;            // the report, and its export
  const clientnet::ConsignSide* consign;  // the consignment pages' side; nullptr for the stock sheet
  std::vector<ui::ListColumn> columns;

  bool HasRelationFilter() const { return consign != nullptr; }
  bool HasZeroRowOption() const { return consign == nullptr; }
};

extern const ReportPageKind kInvtSheetPage;
extern const ReportPageKind kConsignInSheetPage;
extern const ReportPageKind kConsignOutSheetPage;

}  // namespace velk::warehouse
