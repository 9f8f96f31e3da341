// The request families in one place; see request_table.h.
#include "server/services/request_table.h"

#include "server/services/account_requests.h"
#include "server/services/base_records.h"
#include "server/services/bill_requests.h"
#include "server/services/period_requests.h"
#include "server/services/query_requests.h"
#include "server/services/system_requests.h"

namespace velk::server {

// Each request family's Register function adds that family's handlers, and they are called one
// after another in this order.
void RegisterAllHandlers(HandlerTable& table) {
  RegisterSystemRequests(table);
  RegisterBaseRecordHandlers(table);
  RegisterBillRequests(table);
  RegisterAccountAndVoucherHandlers(table);
  RegisterPeriodHandlers(table);
  RegisterQueryHandlers(table);
}

}  // namespace velk::server
