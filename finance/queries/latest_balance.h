// One key's closing balance on a ledger at the financial date, as the partner and member
// finance queries ask for it: request 50583 on "CUR" with the member or the partner as key
// (the other 0), answered with its status, as part of the read; a read that has failed
// already asks nothing and answers a failure.
#pragma once

#include "clientnet/query_read.h"
#include "finance/queries/current_account_rows.h"

namespace velk::finance {

LedgerBalanceAnswer LatestBalance(clientnet::QueryRead& read, int ledger, int memberId, int relationId);

}  // namespace velk::finance
