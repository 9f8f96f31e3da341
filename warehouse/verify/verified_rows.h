// Whether a bill gone from the pending rows was verified into stock, without widgets. The
// server answers a bill verified and a bill deleted alike (31182 lists neither), and a
// verified row keeps every column of its pending row under a new id (the stock-bill
// number), so the verified rows of the bill's maker and type since it was made (32141 to
// 32164) are searched for the bill's rows by what they hold: maker, make time, type, person
// in charge, relation, payment mode, summary, action, storage area, goods, remark, quantity,
// money and the row a red-ink row reverses. The make time is the second the server stored
// the bill: two bills of one maker alike in all of that would have been saved in the same
// second. Two rows of one bill alike in all of it are two rows: each verified row answers
// for one pending row only.
//
// The search asks for the last page first (the latest verifications; a wanted page beyond
// the last is served as the last) and then the pages before it, until every row is found
// or the first page has been read.
#pragma once

#include <string>
#include <vector>

#include "clientnet/bill_requests.h"

namespace velk::warehouse {

// The page to ask for first: beyond any last page, served as the last.
inline constexpr int kLastVerifiedPage = 999999;
// The end of the period searched: the verification came after the bill was made, whenever.
inline constexpr const char* kNoEndDate = "9999-12-31";

// The first day of the period searched: the day the bill was made ("YYYY-MM-DD").
std::string MadeOn(const std::vector<clientnet::_SAS_BILLROWREC>& bill);

// Whether every row of the bill is among the verified rows.
bool AllRowsVerified(const std::vector<clientnet::_SAS_BILLROWREC>& bill,
                     const std::vector<clientnet::_SAS_STOCKBILLREC>& verified);

}  // namespace velk::warehouse
