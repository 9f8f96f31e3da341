// Trade statistics requests; layouts in trade_statistics_requests.h.
#include "clientnet/trade_statistics_requests.h"

#include "clientnet/period_query_body.h"
#include "clientnet/request_call.h"
#include "wire/requests.h"

namespace velk::clientnet {
namespace {

_GOODSSALES_ITEM ReadPurchase(const RecordReader<_GOODSPURCHASE_WIRE>& r) {
  using W = _GOODSPURCHASE_WIRE;
  _GOODSSALES_ITEM g;
  g.InventoryId = r.Int(&W::InventoryId);
  g.InventoryName = r.Text(&W::InventoryName);
  g.Model = r.Text(&W::Model);
  g.Unit = r.Text(&W::Unit);
  g.SAmount = r.Int(&W::SAmount);
  g.SSumofMoney = r.Amount(&W::SSumofMoney);
  return g;
}

_GOODSSALES_ITEM ReadSale(const RecordReader<_GOODSSALES_WIRE>& r) {
  _GOODSSALES_ITEM g = ReadPurchase(r.Nested<_GOODSPURCHASE_WIRE>(&_GOODSSALES_WIRE::Purchase));
  g.CSumofMoney = r.Amount(&_GOODSSALES_WIRE::CSumofMoney);
  return g;
}

_NET_RESULT RequestSales(int requestNo, const _NETSERVICE_PARA& para, std::string_view selector,
                         std::string_view fromDate, std::string_view toDate, int id,
                         std::vector<_GOODSSALES_ITEM>* items) {
  Answer a = CallServer(para, "", requestNo, MakePeriodQueryBody(selector, fromDate, toDate, id));
  AppendRecords<_GOODSSALES_WIRE>(a, 0, items, ReadSale);
  return a.result;
}

_NET_RESULT RequestPurchases(int requestNo, const _NETSERVICE_PARA& para, std::string_view selector,
                             std::string_view fromDate, std::string_view toDate, int id,
                             std::vector<_GOODSSALES_ITEM>* items) {
  Answer a = CallServer(para, "", requestNo, MakePeriodQueryBody(selector, fromDate, toDate, id));
  AppendRecords<_GOODSPURCHASE_WIRE>(a, 0, items, ReadPurchase);
  return a.result;
}

}  // namespace

_NET_RESULT RequestBsRlSalesByGoods(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                    std::string_view toDate, int bsRelationId, std::vector<_GOODSSALES_ITEM>* items) {
  return RequestSales(wire::REQ_BSRL_SALES_BY_GOODS, para, selector, fromDate, toDate, bsRelationId, items);
}

_NET_RESULT RequestBsRlSalesLines(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                  std::string_view toDate, int bsRelationId, std::vector<_GOODSSALES_ITEM>* items) {
  return RequestSales(wire::REQ_BSRL_SALES_LINES, para, selector, fromDate, toDate, bsRelationId, items);
}

_NET_RESULT RequestBsRlPurchasesByGoods(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                        std::string_view toDate, int bsRelationId,
                                        std::vector<_GOODSSALES_ITEM>* items) {
  return RequestPurchases(wire::REQ_BSRL_PURCHASES_BY_GOODS, para, selector, fromDate, toDate, bsRelationId, items);
}

_NET_RESULT RequestBsRlPurchaseLines(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                     std::string_view toDate, int bsRelationId, std::vector<_GOODSSALES_ITEM>* items) {
  return RequestPurchases(wire::REQ_BSRL_PURCHASE_LINES, para, selector, fromDate, toDate, bsRelationId, items);
}

_NET_RESULT RequestMemberSalesByGoods(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                      std::string_view toDate, int memberId, std::vector<_GOODSSALES_ITEM>* items) {
  return RequestSales(wire::REQ_MEMBER_SALES_BY_GOODS, para, selector, fromDate, toDate, memberId, items);
}

_NET_RESULT RequestMemberSalesLines(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                    std::string_view toDate, int memberId, std::vector<_GOODSSALES_ITEM>* items) {
  return RequestSales(wire::REQ_MEMBER_SALES_LINES, para, selector, fromDate, toDate, memberId, items);
}

_NET_RESULT RequestMemberCustomerSummary(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                         std::string_view toDate, int memberId,
                                         std::vector<_CUSTOMERSALES_ITEM>* items) {
  Answer a = CallServer(para, "", wire::REQ_MEMBER_CUSTOMER_SUMMARY,
                        MakePeriodQueryBody(selector, fromDate, toDate, memberId));
  using W = _CUSTOMERSALES_WIRE;
  AppendRecords<W>(a, 0, items, [](const RecordReader<W>& r) {
    return _CUSTOMERSALES_ITEM{r.Int(&W::BsRelationId), r.Text(&W::BsRelationName), r.Amount(&W::SSumofMoney),
                               r.Amount(&W::CSumofMoney)};
  });
  return a.result;
}

}  // namespace velk::clientnet
