// CInvtSheetDlg, "库存盘点表" (main-frame command 32851): the physical stock-taking sheet, per
// goods record over a date range for one storage area or all: the quantities by kind of
// movement, shaded rows and a totals row (stock_report_dlg.h holds the shape and its
// controls; stock_report_rows.h the list).
//
// Its own controls: check box 1010 "不显示全零行" (records whose twelve quantities are all zero
// get no row and count in no total; a click refills) and the export behind 1023: the list as
// shown, totals row included, into a new stock-taking spreadsheet, A1 "查询范围：" area "--"
// goods, 55 blanks, "日期范围从：" start "至" end (clientnet/stock_report_sheets.h, the
// warehouse client's stock sheet's too).
// Requests: 50142 on opening (the storage areas); 32183 per fill.
// No notices. Returns nothing.
#pragma once

#include "finance/queries/stock_report_dlg.h"

class QCheckBox;

namespace velk::finance {

class CInvtSheetDlg : public CStockReportDlg {
  Q_OBJECT

 public:
  static constexpr int IDC_HIDE_ZERO_ROWS = 1010;

  explicit CInvtSheetDlg(QWidget* parent);

 protected:
  clientnet::_NET_RESULT Fetch(const StockQuery& query, std::vector<clientnet::ReportLine>* lines) override;

 private:
  void OnExportExcel();

  QCheckBox* m_hideZeroRows;
};

}  // namespace velk::finance
