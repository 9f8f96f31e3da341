// The bill and stock-bill family's place in the request table: 31101 to 31182 (bills not
// yet verified), 32101 (verification into stock), 32141 to 32181 (verified stock bills) and
// 32183 to 32185 (stock and consignment summaries).
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterBillRequests(HandlerTable& table);

}  // namespace velk::server
