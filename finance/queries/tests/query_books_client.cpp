// See query_books_client.h.
#include "finance/queries/tests/query_books_client.h"

#include <cstddef>

#include "server/services/finsheet_queries.h"
#include "server/services/goods_money_summary.h"
#include "server/services/ledger_books.h"
#include "server/services/receivable_items.h"
#include "server/services/relation_balances.h"
#include "server/services/statement_figures.h"
#include "server/services/stock_summaries.h"
#include "server/services/system_requests.h"
#include "wire/finsheet_records.h"
#include "wire/requests.h"

namespace velk::finance::testing {
namespace {

// The request number and the real handler are template arguments, so each table entry is its own
// function that knows which request it stands for. The shared flag is read again on every call, so
// Fail can switch the failure on or off while the server runs.
template <int RequestNo, server::Handler Real>
int FailWhenNamed(server::RequestContext& ctx) {
  if (g_failRequest.load() == RequestNo) {
    bool fails = true;
    // Only the finsheet-latest request looks at the ledger. With g_failLedger at 0, every such
    // request fails. Otherwise, LedgerId is read from the body at its offset and size in
    // _FINSHEET_LATEST_BODY, and only a request on that ledger fails.
    if (RequestNo == wire::REQ_FINSHEET_LATEST && g_failLedger.load() != 0) {
      using B = wire::_FINSHEET_LATEST_BODY;
      fails = ctx.body.Int(offsetof(B, LedgerId), sizeof(B::LedgerId)) == g_failLedger.load();
    }
    if (fails) {
      // The real handler is skipped, so a failed request changes nothing on the server. The client
      // gets -7 and kFailText.
      ctx.reply.SetReplyMessage(kFailText);
      return -7;
    }
  }
  return Real(ctx);
}

}  // namespace

// Fourteen request numbers are wrapped here; every other request keeps its real handler.
// FailingQueryBooksTest hands this function to the base test's constructor.
void AddFailingHandlers(server::HandlerTable& table) {
  table.Add(wire::REQ_BSRL_BALANCES, FailWhenNamed<wire::REQ_BSRL_BALANCES, server::HandleBsRlBalances>);
  table.Add(wire::REQ_FINSHEET_LATEST, FailWhenNamed<wire::REQ_FINSHEET_LATEST, server::HandleFinSheetLatest>);
  table.Add(wire::REQ_LEDGER_DETAIL_BOOK, FailWhenNamed<wire::REQ_LEDGER_DETAIL_BOOK, server::HandleLedgerDetailBook>);
  table.Add(wire::REQ_BSRL_ACCOUNT_DETAIL,
            FailWhenNamed<wire::REQ_BSRL_ACCOUNT_DETAIL, server::HandleBsRlAccountDetail>);
  table.Add(wire::REQ_EXPENSE_SUBACC_SUMS,
            FailWhenNamed<wire::REQ_EXPENSE_SUBACC_SUMS, server::HandleExpenseSubAccSums>);
  table.Add(wire::REQ_YEAR_LIST, FailWhenNamed<wire::REQ_YEAR_LIST, server::HandleYearList>);
  table.Add(wire::REQ_OVERDUE_RECEIVABLES,
            FailWhenNamed<wire::REQ_OVERDUE_RECEIVABLES, server::HandleOverdueReceivables>);
  table.Add(wire::REQ_EXPENSE_DETAIL, FailWhenNamed<wire::REQ_EXPENSE_DETAIL, server::HandleExpenseDetail>);
  table.Add(wire::REQ_BALANCE_SHEET, FailWhenNamed<wire::REQ_BALANCE_SHEET, server::HandleBalanceSheet>);
  table.Add(wire::REQ_INCOME_STATEMENT, FailWhenNamed<wire::REQ_INCOME_STATEMENT, server::HandleIncomeStatement>);
  table.Add(wire::REQ_GOODS_MONEY_SUMMARY,
            FailWhenNamed<wire::REQ_GOODS_MONEY_SUMMARY, server::HandleGoodsMoneySummary>);
  table.Add(wire::REQ_STOCK_SUMMARY, FailWhenNamed<wire::REQ_STOCK_SUMMARY, server::HandleStockSummary>);
  table.Add(wire::REQ_CONSIGN_IN_SUMMARY, FailWhenNamed<wire::REQ_CONSIGN_IN_SUMMARY, server::HandleConsignInSummary>);
  table.Add(wire::REQ_CONSIGN_OUT_SUMMARY,
            FailWhenNamed<wire::REQ_CONSIGN_OUT_SUMMARY, server::HandleConsignOutSummary>);
}

}  // namespace velk::finance::testing
