// Statement figures: the raw figures of the balance sheet and the income statement, read
// from the year the body names (query_periods.h) with the period rule of financial_sheet.h
// (a key opens with its latest closing before the period). Records in
// wire/statement_records.h.
//
//   50591 at a date D: every ledger of the chart but 6001 and 6401 (by code, SubId 0), then
//         6001 and 6401 with each of the sub-accounts 10000001 to 10000004: the figures over
//         [D, D], so the close is each key's balance at D; status = ledgers + 8
//   50592 over a period: every sub-account of the ledgers 66xx (by ledger and id), also
//         those without lines; status = sub-accounts
//   50593 over a period, for every member (MemberId 0), one member, or every member under
//         a member directory (Style below 32, read from the request's database): opening, debit, credit and closing
//         money of each ledger 6xxx (6001 and 6401 per sub-account) that has sheet lines in the period among the chosen
//         members' keys; ordered by ledger, then sub-account
//
// Failure: -(number * 100 + 1) "日期格式不正确！"  a date that is not a real date.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterStatementFigureHandlers(HandlerTable& table);

int HandleBalanceSheet(RequestContext& ctx);     // 50591
int HandleProfitItems(RequestContext& ctx);      // 50592
int HandleIncomeStatement(RequestContext& ctx);  // 50593

}  // namespace velk::server
