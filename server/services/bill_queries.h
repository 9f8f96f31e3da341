// The two joined queries behind every bill list, and the records they fill.
//
// A bill row (InvcBills) or a verified row (InvtBills, AccInvtBills), aliased b, is joined
// with
//   Ops, Makers (and Verifies)  the members who handled, made (and verified) it
//   BsRl                        its business relation
//   Invt                        its goods: name, model and unit
//   S                           its storage area: a sub-account of ledger 1405
// Only a record (Style 32 or more) lends its name and Style: an id of 0, or one whose record
// is gone or is a directory, reads as an empty name and Style 0, and the row is listed all
// the same; so is a row whose storage area is gone, with an empty area name. Result columns
// carry the names of the answer record's fields, in its order.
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
