// See invt_stat_dlg.h.
#include "finance/queries/invt_stat_dlg.h"

#include <QPushButton>

#include "clientnet/statement_requests.h"
#include "clientnet/stock_report_sheets.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "platform/ui/sheet_export.h"

namespace velk::finance {

// Hands the title and the money view to the shared stock report base, then wires the export button
// to OnExportExcel.
CInvtStatDlg::CInvtStatDlg(QWidget* parent)
    : CStockReportDlg(parent, QStringLiteral("库存商品统计表"), StockView::Money) {
  connect(GetDlgItem<QPushButton>(IDC_EXPORT), &QPushButton::clicked, this, [this] { OnExportExcel(); });
}

// The lines are built from whatever records came back, even when the request failed; the status is
// returned so the base decides what a failure means.
clientnet::_NET_RESULT CInvtStatDlg::Fetch(const StockQuery& q, std::vector<clientnet::ReportLine>* lines) {
  std::vector<clientnet::_FINSHEETLINE> records;
  const clientnet::_NET_RESULT r = clientnet::RequestGoodsMoneySummary(NetPara(), q.year, q.storageArea, q.goodsStyle,
                                                                       q.goodsId, q.startDate, q.endDate, &records);
  *lines = InvtStatLines(records);
  return r;
}

// With no query shown there is nothing to write, so the user is told and nothing is exported.
// Otherwise the sheet is built from the stock-money kind, the window title, the shown query and
// the list's table as it is displayed.
void CInvtStatDlg::OnExportExcel() {
  if (!shown()) {
    ui::SayNothingToExport(this);
    return;
  }
  ui::ExportSheet(this, clientnet::StockSheetContent(clientnet::StockSheet::kStockMoney, windowTitle().toStdString(),
                                                     *shown(), ui::SheetTableOf(*list())));
}

}  // namespace velk::finance
