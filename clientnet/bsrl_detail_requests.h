// One business relation with its details (request 20244), and the record that carries it.
// The selection library's relation list (20243) answers in the same 840-byte form.
//
// 20244: 12-byte body, the relation id; the answer is read only when the status is exactly
//        1: one 840-byte record. The server answers an unknown id with a failure.
// Layouts: wire/bsrelation_records.h (_BSRL_DETAIL_ROW) and wire/tree_records.h (_ID_BODY).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "platform/text/field.h"

namespace velk::clientnet {

// A business relation or relation directory with its member in charge.
struct _SAS_BSRELATIONDETAIL {
  int Id = 0;              // BsRelationId; 0 for the whole relation tree
  std::string Name;        // BsRelationName
  std::uint8_t Style = 0;  // below 32 a directory
  int ParentId = 0;
  std::uint8_t ChargeStyle = 0;  // member style of the member in charge
  int ChargeId = 0;              // the member in charge; 0 when nobody is
  std::string ChargeName;
  std::string CardId;  // kept as text: leading zeros and long numbers stay as they are
  std::string Address;
  std::string Postcode;
  std::string Remark;
};

_SAS_BSRELATIONDETAIL ReadBsRelationDetail(const text::FieldReader& record);

_NET_RESULT RequestBsRlDetail(_NETSERVICE_PARA para, std::string_view code, int bsRelationId,
                              _SAS_BSRELATIONDETAIL* detail);

}  // namespace velk::clientnet
