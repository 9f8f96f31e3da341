// Registration of the query and statement requests: the ledger books, the financial-sheet
// sums and expense queries, the trade summaries, the receivable items, the statement
// figures, the goods money summary and the relation balances and goods costs (50543 to
// 50595 but the voucher requests).
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterQueryHandlers(HandlerTable& table);

}  // namespace velk::server
