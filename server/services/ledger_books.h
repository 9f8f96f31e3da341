// The ledger books of one ledger narrowed to a selection of records. Records in
// wire/ledger_book_records.h.
//
//   50584 summary book: the opening money of the selection, then per count date (ascending)
//         the debit and credit money of its FinancialSheet rows; status = dates, nothing
//         when the selection has no row
//   50585 detail book: the opening quantity and money of the selection, then every voucher
//         line of the selection by voucher number (then tab and line); status = lines + 1,
//         the head alone (zeros) when there is nothing
//   50587 a business relation's current-account detail: the same layout over the seven
//         current-account ledgers of the relation; status = lines (the head not counted)
//
// 50584 and 50585 read the year their body names (query_periods.h); the subtree and the
// Style and charge sub-selects read the request's own database. 50587 reads the
// request's database.
//
// The opening of a selection is the sum over its keys of the opening of each key's first
// row in the year, so that opening + the lines' debits - credits = the summary's closing,
// also when keys begin on different days.
//
// Selection (kind, Style S, Id, ledger L, sub-account filter F = SubId when above 0):
//   0          the whole ledger L (F not applied)
//   1  S>=32   member Id; S<32 every member under directory Id
//   2  S>=32   relation Id; S=2 the relations in the charge of member Id
//   3  S>=32   relation Id; S<32 every relation under directory Id
//   4  S>=32   goods Id; S<32 every goods record under directory Id
//   5  L=6601, SubId 3, S=3: the member-expense sub-accounts (ids beginning with 3);
//      L=1221 or 2241 with S<32: SubId 1 every member record, else every relation record;
//      otherwise the ledger with F
// Any other kind, and kind 2 with another Style, selects nothing: status 0, empty answer.
// None has a failure of its own.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterLedgerBookHandlers(HandlerTable& table);

int HandleLedgerSummaryBook(RequestContext& ctx);  // 50584
int HandleLedgerDetailBook(RequestContext& ctx);   // 50585
int HandleBsRlAccountDetail(RequestContext& ctx);  // 50587

}  // namespace velk::server
