// The two running sheets that verification moves, one row per day and key:
//
//   InvtSheet     key (SubId, InventoryId), IdString "%-d%-d" of SubId, InventoryId
//                 Opening, ten movements, Closing =
//                 Opening + Purchasing - Selling + Merging - Spliting + Gain - Lost
//                 + ConsignmentIn - ConsignmentOut + AllocIn - AllocOut, never below 0
//   ConsignSheet  key (SubId, InventoryId, BsRelationId), IdString "%-d%-d%-d" of
//                 BsRelationId, SubId, InventoryId
//                 goods held for consignors: CloseIn = OpenIn + DebitIn - CreditIn, never
//                 below 0; goods at consignees, kept negative: CloseOut = OpenOut + DebitOut
//                 - CreditOut, never above 0
//
// The first movement of a day for a key opens with the latest earlier closing (0 when the
// key never moved); later movements that day add to the same row, which is deleted and
// written again. All quantities are whole numbers. The read-delete-insert relies on the
// dispatcher's serialisation of requests.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/store/database.h"

namespace velk::server {

// Movement columns of InvtSheet, in table order.
enum InvtMove {
  kPurchasing,
  kSelling,
  kMerging,
  kSpliting,
  kGain,
  kLost,
  kConsignmentIn,
  kConsignmentOut,
  kAllocIn,
  kAllocOut,
  kInvtMoveCount
};
// Movement columns of ConsignSheet, in table order.
enum ConsignMove { kDebitIn, kDebitOut, kCreditIn, kCreditOut, kConsignMoveCount };

using InvtDeltas = std::array<long long, kInvtMoveCount>;
using ConsignDeltas = std::array<long long, kConsignMoveCount>;

// Adds the movements to the day's row of the storage area and goods. False, with nothing
// written, when the closing would fall below 0.
bool MoveInvtSheet(store::Database& db, const std::string& date, int subId, int inventoryId, const InvtDeltas& deltas);
// Adds the movements to the day's row of the storage area, goods and relation. False, with
// nothing written, when CloseIn would fall below 0 or CloseOut rise above 0.
bool MoveConsignSheet(store::Database& db, const std::string& date, int subId, int inventoryId, int bsRelationId,
                      const ConsignDeltas& deltas);

}  // namespace velk::server
