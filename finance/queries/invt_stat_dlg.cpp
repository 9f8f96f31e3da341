// See invt_stat_dlg.h.
#include "finance/queries/invt_stat_dlg.h"

#include <QComboBox>
#include <QPushButton>

#include <utility>

#include "clientnet/report_sheet_heading.h"
#include "clientnet/statement_requests.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "finance/queries/date_pair.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"

namespace velk::finance {

CInvtStatDlg::CInvtStatDlg(QWidget* parent)
    : CStockReportDlg(parent, QStringLiteral("库存商品统计表"), StockView::Money) {
  connect(GetDlgItem<QPushButton>(IDC_EXPORT), &QPushButton::clicked, this, [this] { OnExportExcel(); });
}

clientnet::_NET_RESULT CInvtStatDlg::Fetch(const StockQuery& q, std::vector<clientnet::ReportLine>* lines) {
  std::vector<clientnet::_FINSHEETLINE> records;
  const clientnet::_NET_RESULT r = clientnet::RequestGoodsMoneySummary(NetPara(), q.year, q.storageArea, q.goodsStyle,
                                                                       q.goodsId, q.startDate, q.endDate, &records);
  *lines = InvtStatLines(records);
  return r;
}

void CInvtStatDlg::OnExportExcel() {
  if (!shown()) {
    ui::SayNothingToExport(this);
    return;
  }
  const clientnet::StockSheetScope& scope = *shown();
  sheet::SheetTable table = ui::SheetTableOf(*list());
  const sheet::SheetLayout layout = sheet::LayoutOfTable(table, true, "InvtStatSheet.xlsx");
  ui::ExportSheet(this, {.layout = layout,
                         .caption = windowTitle().toStdString(),
                         .heading = {.a1 = "查询范围：" + scope.area + "--" + scope.goods,
                                     .f1 = clientnet::DateRangeText(scope.startDate, scope.endDate)},
                         .table = std::move(table)});
}

}  // namespace velk::finance
