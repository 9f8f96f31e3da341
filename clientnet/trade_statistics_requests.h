// Trade statistics of the partner and member finance queries: what a business relation
// bought and sold, or what an enterprise member sold, over a period (requests 50543 to 50549).
//
// Body: 39 bytes, year selector, from date, to date, and the business relation id (50543 to
// 50546) or member id (50547 to 50549); the header's data-set code stays empty.
// Answers: 165-byte sales records (50543, 50544, 50547, 50548: quantity, income, cost),
// 151-byte purchase records (50545, 50546: the same without the cost), 91-byte customer
// records (50549: income and cost summed per business relation).
// Layouts: wire/trade_summary_records.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::clientnet {

struct _GOODSSALES_ITEM {
  int InventoryId = 0;
  std::string InventoryName;
  std::string Model;
  std::string Unit;
  std::int64_t SAmount = 0;  // quantity
  double SSumofMoney = 0;    // sales income, or the purchase money (50545, 50546)
  double CSumofMoney = 0;    // cost of the goods sold; 0 for purchases
};

struct _CUSTOMERSALES_ITEM {
  int BsRelationId = 0;
  std::string BsRelationName;
  double SSumofMoney = 0;  // sales income
  double CSumofMoney = 0;  // cost of the goods sold
};

_NET_RESULT RequestBsRlSalesByGoods(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                    std::string_view toDate, int bsRelationId, std::vector<_GOODSSALES_ITEM>* items);
_NET_RESULT RequestBsRlSalesLines(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                  std::string_view toDate, int bsRelationId, std::vector<_GOODSSALES_ITEM>* items);
_NET_RESULT RequestBsRlPurchasesByGoods(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                        std::string_view toDate, int bsRelationId,
                                        std::vector<_GOODSSALES_ITEM>* items);
_NET_RESULT RequestBsRlPurchaseLines(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                     std::string_view toDate, int bsRelationId, std::vector<_GOODSSALES_ITEM>* items);
_NET_RESULT RequestMemberSalesByGoods(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                      std::string_view toDate, int memberId, std::vector<_GOODSSALES_ITEM>* items);
_NET_RESULT RequestMemberSalesLines(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                    std::string_view toDate, int memberId, std::vector<_GOODSSALES_ITEM>* items);
_NET_RESULT RequestMemberCustomerSummary(_NETSERVICE_PARA para, std::string_view selector, std::string_view fromDate,
                                         std::string_view toDate, int memberId,
                                         std::vector<_CUSTOMERSALES_ITEM>* items);

}  // namespace velk::clientnet
