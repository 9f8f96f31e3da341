// Registration of the query and statement requests; see query_requests.h.
#include "server/services/query_requests.h"

#include "server/services/finsheet_queries.h"
#include "server/services/goods_money_summary.h"
#include "server/services/ledger_books.h"
#include "server/services/receivable_items.h"
#include "server/services/relation_balances.h"
#include "server/services/statement_figures.h"
#include "server/services/trade_summaries.h"

namespace velk::server {

// Each query family adds its own request numbers to the table through its Register function; this
// only calls them one after another.
void RegisterQueryHandlers(HandlerTable& table) {
  RegisterLedgerBookHandlers(table);
  RegisterFinSheetQueryHandlers(table);
  RegisterTradeSummaryHandlers(table);
  RegisterReceivableItemHandlers(table);
  RegisterStatementFigureHandlers(table);
  RegisterGoodsMoneySummaryHandler(table);
  RegisterRelationBalanceHandlers(table);
}

}  // namespace velk::server
