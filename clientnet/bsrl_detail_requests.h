// One business relation with its details (request 20244), and the record that carries it.
// The selection library's relation list (20243) answers in the same 840-byte form.
//
// 20244: 12-byte body, the relation id; the answer is read only when the status is exactly
//        1: one 840-byte record. The server answers an unknown id with a failure.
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
  int Id = 0;                   // BsRelationId; 0 for the whole relation tree
  std::string Name;             // BsRelationName
  std::uint8_t Style = 0;       // below 32 a directory
  int ParentId = 0;
  std::uint8_t ChargeStyle = 0;  // member style of the member in charge
  int ChargeId = 0;              // the member in charge; 0 when nobody is
  std::string ChargeName;
  std::string CardId;            // kept as text: leading zeros and long numbers stay as they are
  std::string Address;
  std::string Postcode;
  std::string Remark;
};

#pragma pack(push, 1)
struct _BSRELATIONDETAIL_WIRE {
  char BsRelationId[12];    //   0
  char BsRelationName[51];  //  12
  char Style[4];            //  63
  char ParentId[12];        //  67
  char ChargeStyle[4];      //  79
  char ChargeId[12];        //  83
  char ChargeName[51];      //  95
  char CardId[21];          // 146
  char Address[61];         // 167
  char Postcode[11];        // 228
  char Remark[601];         // 239
};
struct _BSRLDETAIL_BODY {
  char BsRelationId[12];  // 0
};
#pragma pack(pop)
static_assert(sizeof(_BSRELATIONDETAIL_WIRE) == 840);
static_assert(sizeof(_BSRLDETAIL_BODY) == 12);

_SAS_BSRELATIONDETAIL ReadBsRelationDetail(const text::FieldReader& record);

_NET_RESULT RequestBsRlDetail(_NETSERVICE_PARA para, std::string_view code, int bsRelationId,
                              _SAS_BSRELATIONDETAIL* detail);

}  // namespace velk::clientnet
