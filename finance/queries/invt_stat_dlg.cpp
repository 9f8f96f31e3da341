// See invt_stat_dlg.h.
#include "finance/queries/invt_stat_dlg.h"

#include "clientnet/statement_requests.h"
#include "clientnet/ui/program_context.h"

namespace velk::finance {

CInvtStatDlg::CInvtStatDlg(QWidget* parent)
    : CStockReportDlg(parent, QStringLiteral("库存商品统计表"), StockView::Money) {}

clientnet::_NET_RESULT CInvtStatDlg::Fetch(const StockQuery& q, std::vector<StockRecord>* records) {
  std::vector<clientnet::_FINSHEETLINE> lines;
  const clientnet::_NET_RESULT r = clientnet::RequestGoodsMoneySummary(NetPara(), q.year, q.storageArea, q.goodsStyle,
                                                                       q.goodsId, q.startDate, q.endDate, &lines);
  for (const clientnet::_FINSHEETLINE& line : lines) records->push_back(InvtStatRecord(line));
  return r;
}

}  // namespace velk::finance
