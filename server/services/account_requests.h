// The requests of the accounts and vouchers: sub-accounts and ledger lists
// (sub_accounts.h), id trees and registers (id_trees_registers.h), voucher save and
// reversal (voucher_save.h) and the voucher queries (voucher_queries.h).
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterAccountAndVoucherHandlers(HandlerTable& table);

}  // namespace velk::server
