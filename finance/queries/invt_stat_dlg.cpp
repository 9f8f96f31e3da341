// See invt_stat_dlg.h.
#include "finance/queries/invt_stat_dlg.h"

#include <QComboBox>
#include <QPushButton>

#include "clientnet/statement_requests.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/program_context.h"
#include "finance/queries/date_pair.h"
#include "platform/sheet/sheet_heading.h"
#include "platform/ui/sheet_export.h"
#include "selectlib/lindqor.h"

namespace velk::finance {
namespace {

// The three texts of a goods record and its eight figures.
constexpr sheet::SheetLayout kInvtStatSheetLayout{.columns = 11, .hasF1 = true, .fileName = "InvtStatSheet.xlsx"};

}  // namespace

CInvtStatDlg::CInvtStatDlg(QWidget* parent)
    : CStockReportDlg(parent, QStringLiteral("库存商品统计表"), StockView::Money) {
  connect(GetDlgItem<QPushButton>(IDC_EXPORT), &QPushButton::clicked, this, [this] { OnExportExcel(); });
}

clientnet::_NET_RESULT CInvtStatDlg::Fetch(const StockQuery& q, std::vector<StockRecord>* records) {
  std::vector<clientnet::_FINSHEETLINE> lines;
  const clientnet::_NET_RESULT r = clientnet::RequestGoodsMoneySummary(NetPara(), q.year, q.storageArea, q.goodsStyle,
                                                                       q.goodsId, q.startDate, q.endDate, &lines);
  for (const clientnet::_FINSHEETLINE& line : lines) records->push_back(InvtStatRecord(line));
  return r;
}

void CInvtStatDlg::OnExportExcel() {
  const std::string scope = storageArea()->currentText().toStdString() + "--" + goodsPicker()->GetIdName();
  ui::ExportSheet(this, {.layout = kInvtStatSheetLayout,
                         .caption = windowTitle().toStdString(),
                         .heading = {.a1 = "查询范围：" + scope,
                                     .f1 = sheet::DateRangeText(dates()->start()->text().toStdString(),
                                                                dates()->end()->text().toStdString())},
                         .table = ui::SheetTableOf(*list())});
}

}  // namespace velk::finance
