// The requests of the books' periods: the opening balances (opening_balances.h),
// establishing the accounts (establish_accounts.h), the next financial day with its
// month-end and year-end (next_financial_day.h) and the background month-end settlement
// (background_settlement.h).
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterPeriodHandlers(HandlerTable& table);

}  // namespace velk::server
