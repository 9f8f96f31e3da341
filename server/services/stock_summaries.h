// Period statements over the running sheets: stock movement per goods record (32183), goods
// held for consignors (32184) and goods at consignees (32185), for a date range.
#pragma once

#include "server/core/request_context.h"

namespace velk::server {

int HandleStockSummary(RequestContext& ctx);       // 32183
int HandleConsignInSummary(RequestContext& ctx);   // 32184
int HandleConsignOutSummary(RequestContext& ctx);  // 32185

}  // namespace velk::server
