// The records that the selection library hands back to its clients: a member or member
// directory, a business relation with its details, a goods record or goods directory. Plain
// value records; their texts are UTF-8.
//
// The tree rule they share: a Style below 32 marks a directory, 32 or more a selectable
// record; a ParentId of 0 places a record at the top of its tree. An Id of 0 stands for a
// whole tree (a root chosen where directories may be chosen); ParentId -1 marks the
// library's own root record.
#pragma once

#include <cstdint>
#include <string>

#include "clientnet/bsrl_detail_requests.h"
#include "selectlib/lindqor_export.h"

namespace velk::selectlib {

// A member (Style 32, 33 or 34: the three kinds of member) or member directory (Style 1).
struct LINDQOR_EXPORT _SAS_MEMBERREC {
  int Id = 0;  // MemberId; 0 for the whole member tree
  std::string Name;
  std::uint8_t Style = 0;
  int ParentId = 0;  // -1 for the library's root record
};

// A business relation with its member in charge, card id, address, postcode and remark:
// the record that request 20244 reads as well, so one relation is one type in every client.
using clientnet::_SAS_BSRELATIONDETAIL;

// A goods record (Style 32) or goods directory (Style 1).
struct LINDQOR_EXPORT _SAS_INVENTORYREC {
  int Id = 0;  // InventoryId; 0 for the whole goods tree
  std::string Name;
  std::uint8_t Style = 0;
  int ParentId = 0;  // -1 for the library's root record
  std::string Model;
  std::string Unit;
  std::string Descript;
  std::string BarCode;
  std::string Maker;
};

}  // namespace velk::selectlib
