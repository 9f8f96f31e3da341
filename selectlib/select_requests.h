// The four requests through which the selection library fetches its trees, sent over the
// library's own copy of the transaction routine. Each appends the records it read to the
// caller's array (never emptying it first) and returns the number read as its status, or
// the failure with its message; the openers say a failure instead of showing the tree
// (selection_run.h).
//
// 10143: no body; 79-byte _TREE_LIST_ROW records: every member and member directory,
//        directories first, then by name.
// 20141: no body; 63-byte _CHARGE_ROW records: the members in charge of at least one
//        relation, by name. They carry id and name only: Style and ParentId read as 0.
// 20243: no body; 840-byte _BSRL_DETAIL_ROW records: every relation and relation directory,
//        by name; nobody in charge reads as ChargeId 0, an empty ChargeName and ChargeStyle 0.
// 30143: 4-byte body, the sort selector; 407-byte _INVT_DETAIL_ROW records: every goods
//        record and goods directory. The library asks for kInvtListByName.
// Layouts: wire/tree_records.h, wire/bsrelation_records.h, wire/goods_records.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "selectlib/lindqor_export.h"
#include "selectlib/sas_records.h"

namespace velk::selectlib {

using clientnet::_NET_RESULT;
using clientnet::_NETSERVICE_PARA;

// 30143's selector for directories first, then by name, model and unit.
inline constexpr std::uint8_t kInvtListByName = 2;

_NET_RESULT RequestMemberList(_NETSERVICE_PARA para, std::string_view code, std::vector<_SAS_MEMBERREC>* members);
_NET_RESULT RequestBsRlChargeList(_NETSERVICE_PARA para, std::string_view code,
                                  std::vector<_SAS_MEMBERREC>* chargeMembers);
_NET_RESULT RequestBsRlDetailList(_NETSERVICE_PARA para, std::string_view code,
                                  std::vector<_SAS_BSRELATIONDETAIL>* relations);
// Exported: the bill editors fill their model combo with it (wire::INVT_LIST_BY_MODEL).
LINDQOR_EXPORT _NET_RESULT RequestInvtList(_NETSERVICE_PARA para, std::string_view code, std::uint8_t sortBy,
                                           std::vector<_SAS_INVENTORYREC>* goods);

}  // namespace velk::selectlib
