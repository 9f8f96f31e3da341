// CInvtStatDlg, "库存商品统计表" (main-frame command 32854): goods in stock in money, per goods
// record over a date range for one storage area or all: the quantities and amounts of the
// goods-in-stock ledger 1405 at opening, debit, credit and closing, shaded rows and a totals
// row (stock_report_dlg.h holds the shape and its controls; stock_report_rows.h the list).
//
// The export behind 1023: the list as shown, totals row included, into a new spreadsheet
// "InvtStatSheet.xlsx" (platform/ui/sheet_export.h), A1 "查询范围：" area "--" goods, 55
// blanks, "日期范围从：" start "至" end, as the stock-taking sheets of both clients write it
// (clientnet/stock_report_sheets.h), the quantities and amounts as numbers.
// Requests: 50142 on opening (the storage areas); 50595 per fill.
// No notices. Returns nothing.
#pragma once

#include "finance/queries/stock_report_dlg.h"

namespace velk::finance {

class CInvtStatDlg : public CStockReportDlg {
  Q_OBJECT

 public:
  explicit CInvtStatDlg(QWidget* parent);

 protected:
  clientnet::_NET_RESULT Fetch(const StockQuery& query, std::vector<clientnet::ReportLine>* lines) override;

 private:
  void OnExportExcel();
};

}  // namespace velk::finance
