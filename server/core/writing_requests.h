// The requests that change the books (wire/writing_requests.h, the list the clients share).
//
// A closed year's archive is read only: its balances were carried into the current year
// when it was closed, so a change there would make the two disagree for good. The
// dispatcher refuses a request of this list whose data-set selector names a closed year,
// before it opens the archive:
//   ClosedYearFailure(request number)  MSG_CLOSED_YEAR_READ_ONLY
// Every other request reads a closed year on a connection that refuses writes, so that a
// handler that writes and is missing from the list fails there (-2) instead.
// No client program sends one of these with a year in the selector: the year goes there
// only with the voucher query (50541, 50542), the verified bill lists (32141-32164) and the
// stock and consignment summaries (32183-32185).
//
// The change of a password (91002) is not in the list: it changes the credential store,
// which no selector chooses.
#pragma once

#include "wire/requests.h"
#include "wire/status.h"
#include "wire/writing_requests.h"

namespace velk::server {

inline constexpr const char* MSG_CLOSED_YEAR_READ_ONLY = "已结转年度的数据只能查询，不能修改！";

// What the fault says of a request whose handler wrote on a read snapshot: the list misses
// it (a test server fails the test that meets it).
inline constexpr const char* FAULT_NOT_ON_THE_WRITING_LIST = "wrote on a read snapshot but is not on the writing list";

constexpr int ClosedYearFailure(int requestNo) { return wire::HandlerFailure(requestNo, 99); }

using wire::ChangesData;
using wire::RequestsThatChangeData;

// Whether the client of a request that got no answer looks for what became of it before it
// sends it again: a change of the books, or of a password (91002). Only such a request is
// left without an answer when the commit that holds its work is in doubt; any other client
// would only be told that the connection closed, where a refusal in words tells it more.
inline bool LooksForTheOutcome(int requestNo) {
  return ChangesData(requestNo) || requestNo == wire::REQ_CHANGE_PASSWORD;
}

}  // namespace velk::server
