// What "导出到Excel" writes for the stock reports that the finance client's dialogs and the
// warehouse client's pages both export, from one table: the file made, the heading cells built
// from what the controls show, and the list as shown (stock_report_lines.h) on a sheet as wide
// as the list, so that a column one program's list gains is exported with it and never makes
// the other program's export refuse its file.
//   stock-taking     "InvtSheet.xlsx"        A1 "查询范围：" area "--" goods, 55 blanks,
//                                            "日期范围从：" start "至" end
//   stock in money   "InvtStatSheet.xlsx"    A1 as the stock-taking's (the finance client's
//                                            库存商品统计表, the dates in the same cell)
//   consignment in   "ConsignInSheet.xlsx"   A1 "查询范围：" goods "\" partner;
//   consignment out  "ConsignOutSheet.xlsx"  F1 "日期范围从：" start "至" end
#pragma once

#include <string>

#include "platform/sheet/sheet_content.h"

namespace velk::clientnet {

enum class StockSheet { kStockTaking, kConsignIn, kConsignOut, kStockMoney };

// The names and dates as the dialog or page shows them.
struct StockSheetScope {
  std::string area;     // the storage area's name (stock-taking)
  std::string goods;    // the goods picker's shown name
  std::string partner;  // the business-relation picker's shown name (consignment)
  std::string startDate;
  std::string endDate;
};

// The export of that report under `caption` (the dialog's or page's, naming the sheet).
sheet::SheetContent StockSheetContent(StockSheet report, std::string caption, const StockSheetScope& scope,
                                      sheet::SheetTable table);

}  // namespace velk::clientnet
