// FinancialSheet: the running balances, one row per account key and financial day on which
// the key moved. This header is the one reader of the table for the posting engine, the
// month-end and year-end settlement and the statements.
//
// Key: LedgerId, SubId, MemberId, BsRelationId, InventoryId; a dimension the ledger does
// not keep is 0 (wire::LedgerKeyDimensions). IdString is the key as
// "%4d%08d%08d%08d%08d", so the keys of one ledger (and of one sub-account) share a prefix.
// Balances are debit-positive; a row holds its day's opening, debit, credit and closing,
// quantities (Amount) and money (Sum) alike, with Close = Open + Debit - Credit; each day
// opens with the key's previous closing. The balance of a key at a date is its latest row
// on or before that date.
//
// Period figures of a key over [from, to] (dates "YYYY-MM-DD", both included):
//   opening   the closing of the key's latest row before `from`; a key without such a row
//             opens with the opening of its first row in the period (the rows that
//             establishing the accounts and the year-end write open with their balance)
//   debit, credit   the sums over the key's rows in the period
//   closing   the closing of the key's latest row on or before `to`
// so that opening + debit - credit = closing holds for every key, also one that did not
// move in the period. Money is summed in whole cents.
//
// Cost: every lookup is an index seek by IdString (or by ledger and goods), so reading a
// key costs the same however many vouchers the year holds; a sum over a ledger costs one
// seek per key of the ledger plus the key's rows inside the period.
//
// tablePrefix is "" for the request's database or an attached archive's "y2023."
// (archive_prefix.h); anything else is refused with store::DbError.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/database.h"

namespace velk::server {

struct SheetKey {
  int LedgerId = 0;
  int SubId = 0;
  int MemberId = 0;
  int BsRelationId = 0;
  int InventoryId = 0;

  std::string IdString() const;  // "%4d%08d%08d%08d%08d"
};

// The key a voucher line of these parts posts to: the dimensions its ledger does not keep
// set to 0.
SheetKey PostingKey(int ledgerId, int subId, int memberId, int bsRelationId, int inventoryId);

struct SheetFigures {
  long long OpenAmount = 0, DebitAmount = 0, CreditAmount = 0, CloseAmount = 0;
  double OpenSum = 0, DebitSum = 0, CreditSum = 0, CloseSum = 0;  // whole cents
};

// One key's figures over a period.
struct SheetKeyFigures {
  SheetKey key;
  std::string IdString;
  SheetFigures figures;
  bool moved = false;  // the key has a row inside the period
};

// Which keys a sum covers: LedgerId always; each other part when it is not 0.
using SheetFilter = SheetKey;

// Sums of the figures of every key that passes the filter. The SumFinancialSheet of the
// statements: OpenAmount/OpenSum, DebitAmount/DebitSum, CreditAmount/CreditSum and
// CloseAmount/CloseSum of one ledger (and its filters) over [from, to].
SheetFigures SumFinancialSheet(store::Database& db, std::string_view tablePrefix, std::string_view from,
                               std::string_view to, const SheetFilter& filter);

// Calls visit for every key that passes the filter and has a row on or before `to`, in
// IdString order, with its figures over [from, to]. The month-end's "latest row of every
// key" is this with from = to = the day.
void ForEachSheetKey(store::Database& db, std::string_view tablePrefix, std::string_view from, std::string_view to,
                     const SheetFilter& filter, const std::function<void(const SheetKeyFigures&)>& visit);

// The key's latest row on or before the date.
struct SheetRow {
  std::string CountDate;
  SheetFigures figures;
};
std::optional<SheetRow> LatestSheetRow(store::Database& db, std::string_view tablePrefix, const SheetKey& key,
                                       std::string_view onOrBefore);

}  // namespace velk::server
