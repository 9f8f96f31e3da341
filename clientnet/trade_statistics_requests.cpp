// Trade statistics requests; layouts in wire/trade_summary_records.h.
#include "clientnet/trade_statistics_requests.h"

#include "clientnet/record_parts.h"
#include "clientnet/request_call.h"
#include "wire/requests.h"
#include "wire/trade_summary_records.h"

namespace velk::clientnet {
namespace {

// Builds the request body, which the header puts at 39 bytes: WriteYearPeriod writes the year
// selector and both dates, and Id takes the business relation id or the member id, whichever the
// public function passes. The optional from Body() goes to CallServer as it is.
std::optional<std::vector<char>> TradeSummaryBody(std::string_view selector, std::string_view fromDate,
                                                  std::string_view toDate, int id) {
  using B = wire::_TRADE_SUMMARY_BODY;
  RecordWriter<B> body;
  WriteYearPeriod(body, selector, fromDate, toDate).Int(&B::Id, id);
  return body.Body();
}

// Fills the goods columns through ReadGoods, then the quantity and the money. CSumofMoney keeps
// its 0 because a purchase row carries no cost; the header gives 151 bytes against a sales row's
// 165.
_GOODSSALES_ITEM ReadPurchase(const RecordReader<wire::_GOODS_PURCHASE_ROW>& r) {
  using W = wire::_GOODS_PURCHASE_ROW;
  _GOODSSALES_ITEM g;
  ReadGoods(r, g);
  g.SAmount = r.Quantity(&W::SAmount);
  g.SSumofMoney = r.Amount(&W::SSumofMoney);
  return g;
}

// The sales row holds a purchase row's layout under Goods, so ReadPurchase reads the shared part
// and only the cost is added. That accounts for the 14 bytes between the 151-byte and 165-byte
// records.
_GOODSSALES_ITEM ReadSale(const RecordReader<wire::_GOODS_SALES_ROW>& r) {
  _GOODSSALES_ITEM g = ReadPurchase(r.Nested(&wire::_GOODS_SALES_ROW::Goods));
  g.CSumofMoney = r.Amount(&wire::_GOODS_SALES_ROW::CSumofMoney);
  return g;
}

// 50543 to 50549: one body, records of `Row`.
template <class Row, class Item, class Parse>
_NET_RESULT RequestTradeRows(int requestNo, const _NETSERVICE_PARA& para, std::string_view selector,
                             std::string_view fromDate, std::string_view toDate, int id, std::vector<Item>* items,
                             Parse parse) {
  // The data-set code is empty, as the header requires for 50543 to 50549. Each record is turned
  // into an Item by `parse` and appended to `items`. The result returned is the answer's own.
  Answer a = CallServer(para, "", requestNo, TradeSummaryBody(selector, fromDate, toDate, id));
  AppendRecords<Row>(a, 0, items, parse);
  return a.result;
}

// The four sales requests (50543, 50544, 50547, 50548) read the 165-byte rows through ReadSale.
_NET_RESULT RequestSales(int requestNo, const _NETSERVICE_PARA& para, std::string_view selector,
                         std::string_view fromDate, std::string_view toDate, int id,
                         std::vector<_GOODSSALES_ITEM>* items) {
  return RequestTradeRows<wire::_GOODS_SALES_ROW>(requestNo, para, selector, fromDate, toDate, id, items, ReadSale);
}

// The two purchase requests (50545, 50546) read the 151-byte rows through ReadPurchase, so every
// item's cost stays 0.
_NET_RESULT RequestPurchases(int requestNo, const _NETSERVICE_PARA& para, std::string_view selector,
                             std::string_view fromDate, std::string_view toDate, int id,
                             std::vector<_GOODSSALES_ITEM>* items) {
  return RequestTradeRows<wire::_GOODS_PURCHASE_ROW>(requestNo, para, selector, fromDate, toDate, id, items,
                                                     ReadPurchase);
}

}  // namespace

// The six goods requests below differ only in the request number and in whether a business
// relation id or a member id travels in the body's Id field.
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

// The customer rows need no goods reader: the lambda builds each _CUSTOMERSALES_ITEM from the
// relation id, its name, the income and the cost, in the struct's member order.
_NET_RESULT RequestMemberCustomerSummary(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                         std::string_view toDate, int memberId,
                                         std::vector<_CUSTOMERSALES_ITEM>* items) {
  using W = wire::_CUSTOMER_SALES_ROW;
  return RequestTradeRows<W>(wire::REQ_MEMBER_CUSTOMER_SUMMARY, para, selector, fromDate, toDate, memberId, items,
                             [](const RecordReader<W>& r) {
                               return _CUSTOMERSALES_ITEM{r.Int(&W::BsRelationId), r.Text(&W::BsRelationName),
                                                          r.Amount(&W::SSumofMoney), r.Amount(&W::CSumofMoney)};
                             });
}

}  // namespace velk::clientnet
