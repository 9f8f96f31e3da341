// See trade_report_list.h.
#include "finance/queries/trade_report_list.h"

#include <vector>

#include "clientnet/trade_statistics_requests.h"
#include "finance/queries/report_list.h"
#include "finance/queries/trade_report_rows.h"
#include "finance/shell/fin_session.h"

namespace velk::finance {
namespace {

using GoodsRequest = clientnet::_NET_RESULT (*)(clientnet::_NETSERVICE_PARA, std::string_view, std::string_view,
                                                std::string_view, int, std::vector<clientnet::_GOODSSALES_ITEM>*);

// The two requests, the columns and the row maker of one goods report. The plain function pointers
// let FillTradeReport treat all three goods reports alike.
struct GoodsReport {
  GoodsRequest merged;
  GoodsRequest lines;
  ReportColumns (*columns)();
  ReportRow (*row)(const clientnet::_GOODSSALES_ITEM&);
};

// kMemberCustomers, the one report without goods rows, returns nullptr.
const GoodsReport* GoodsReportOf(TradeReport report) {
  static const GoodsReport partnerSales{clientnet::RequestBsRlSalesByGoods, clientnet::RequestBsRlSalesLines,
                                        GoodsSalesColumns, GoodsSalesRow};
  static const GoodsReport partnerPurchases{clientnet::RequestBsRlPurchasesByGoods,
                                            clientnet::RequestBsRlPurchaseLines, GoodsPurchaseColumns,
                                            GoodsPurchaseRow};
  static const GoodsReport memberSales{clientnet::RequestMemberSalesByGoods, clientnet::RequestMemberSalesLines,
                                       GoodsSalesColumns, GoodsSalesRow};
  switch (report) {
    case TradeReport::kPartnerSales: return &partnerSales;
    case TradeReport::kPartnerPurchases: return &partnerPurchases;
    case TradeReport::kMemberSales: return &memberSales;
    default: return nullptr;
  }
}

}  // namespace

// Without `query` only the columns are reset. With it, one request fills the rows, chosen by
// `report` and `query->merged`.
void FillTradeReport(clientui::CListCtrlEx* list, TradeReport report, const TradeQuery* query) {
  if (const GoodsReport* goods = GoodsReportOf(report)) {
    ResetColumns(list, goods->columns());
    if (query == nullptr) return;
    std::vector<clientnet::_GOODSSALES_ITEM> items;
    (query->merged ? goods->merged : goods->lines)(NetPara(), query->year, query->from, query->to, query->id, &items);
    // Rows are appended from whatever the request put into `items`. The request's result itself is
    // not looked at here.
    for (const clientnet::_GOODSSALES_ITEM& item : items) AppendRow(list, goods->row(item));
    return;
  }
  // Reached only for kMemberCustomers, whose single request ignores `merged`.
  ResetColumns(list, CustomerSalesColumns());
  if (query == nullptr) return;
  std::vector<clientnet::_CUSTOMERSALES_ITEM> customers;
  // As with the goods requests, the rows come from `customers` as the request left it.
  clientnet::RequestMemberCustomerSummary(NetPara(), query->year, query->from, query->to, query->id, &customers);
  for (const clientnet::_CUSTOMERSALES_ITEM& c : customers) AppendRow(list, CustomerSalesRow(c));
}

}  // namespace velk::finance
