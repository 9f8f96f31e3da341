// The two joined queries behind every bill list, and the records they fill.
//
// A bill row (InvcBills) or a verified row (InvtBills, AccInvtBills), aliased b, is joined
// by inner join with
//   Ops, Makers (and Verifies)  members with Style >= 32: id, style and name of the person
//   BsRl                        relations with Style >= 32, united with the row (0, ''), so
//                               a bill without business relation is listed
//   S                           the storage areas: sub-accounts of ledger 1405
//   Invt                        goods with Style >= 32: name, model and unit
// so a row whose person, relation, area or goods is missing or has become a directory is
// not listed. Result columns carry the names of the answer record's fields, in its order.
// The caller's condition speaks of the bill table as b and binds its values as parameters.
#pragma once

#include <string>
#include <string_view>

#include "platform/store/record_reader.h"
#include "server/core/reply.h"

namespace velk::server {

// select ... from InvcBills b ... where <condition> order by b.BillId
std::string BillRowQuery(std::string_view condition);
// select ... from <table> b ... where <condition>, unordered; table is InvtBills or
// AccInvtBills.
std::string VerifiedRowQuery(std::string_view table, std::string_view condition);

// Appends one _BILLLIST_ROW per row of a BillRowQuery; returns the row count.
int AppendBillListRows(store::CRecordReader& rs, Reply& reply);
// Appends one _STOCKBILLLIST_ROW per row of a VerifiedRowQuery; without the reversal fields
// (IsReversed, ReverseId) it is the 708-byte record of 32181. Returns the row count.
enum class Reversal { kWith, kWithout };
int AppendStockBillRows(store::CRecordReader& rs, Reply& reply, Reversal reversal);

}  // namespace velk::server
