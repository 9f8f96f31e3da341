// Lists of verified stock bills: pages of InvtBills by verification date (32141 to 32164)
// and the rows of one business-type class still waiting in AccInvtBills for a voucher
// (32181).
#pragma once

#include "server/core/request_context.h"

namespace velk::server {

int HandleStockBillList(RequestContext& ctx);    // 32141 to 32164
int HandleStockBillDetail(RequestContext& ctx);  // 32181

}  // namespace velk::server
