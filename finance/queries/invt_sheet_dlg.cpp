// See invt_sheet_dlg.h.
#include "finance/queries/invt_sheet_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "clientnet/stock_report_lines.h"
#include "clientnet/stock_report_sheets.h"
#include "clientnet/stock_requests.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "finance/queries/date_pair.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"

namespace velk::finance {

// Builds the stock-taking report on the shared stock report dialog. The constructor adds a
// "不显示全零行" check box to the button row and wires it and the export button. Fetch requests the
// stock summary for the query it is given and turns the items into lines. OnExportExcel exports
// only while shown() has a value.
CInvtSheetDlg::CInvtSheetDlg(QWidget* parent)
    : CStockReportDlg(parent, QStringLiteral("库存盘点表"), StockView::StockTaking) {
  m_hideZeroRows = ui::WithId(new QCheckBox(QStringLiteral("不显示全零行")), IDC_HIDE_ZERO_ROWS);
  buttonRow()->insertWidget(0, m_hideZeroRows);
  // Toggling the check box refills, because zero rows are filtered out while Fetch builds the
  // lines, not hidden in the list.
  connect(m_hideZeroRows, &QCheckBox::clicked, this, [this] { FillReport(); });
  connect(GetDlgItem<QPushButton>(IDC_EXPORT), &QPushButton::clicked, this, [this] { OnExportExcel(); });
}

clientnet::_NET_RESULT CInvtSheetDlg::Fetch(const StockQuery& q, std::vector<clientnet::ReportLine>* lines) {
  std::vector<clientnet::_STOCKSUMMARY_ITEM> items;
  const clientnet::_NET_RESULT r = clientnet::RequestStockSummary(NetPara(), q.year, q.storageArea, q.goodsStyle,
                                                                  q.goodsId, q.startDate, q.endDate, &items);
  *lines = clientnet::StockTakingLines(items, m_hideZeroRows->isChecked());
  return r;
}

void CInvtSheetDlg::OnExportExcel() {
  if (!shown()) {
    ui::SayNothingToExport(this);
    return;
  }
  // The layout is the stock-taking sheet; the table is the list as shown, with whatever zero-row
  // filter was in effect.
  ui::ExportSheet(this, clientnet::StockSheetContent(clientnet::StockSheet::kStockTaking, windowTitle().toStdString(),
                                                     *shown(), ui::SheetTableOf(*list())));
}

}  // namespace velk::finance
