// Lists of the bills not yet verified: the rows of one business-type class (31141 to 31161),
// the count of pending rows for the warehouse's tab titles (31181), and named rows (31182).
#pragma once

#include "server/core/request_context.h"

namespace velk::server {

int HandleBillList(RequestContext& ctx);         // 31141 to 31161
int HandleBillPendingList(RequestContext& ctx);  // 31181
int HandleBillDetail(RequestContext& ctx);       // 31182

}  // namespace velk::server
