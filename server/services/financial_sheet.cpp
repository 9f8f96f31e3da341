// Reading FinancialSheet; the rules are in financial_sheet.h. Every statement of this file
// is below, built only from the validated table prefix; every value is bound.
#include "server/services/financial_sheet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/text/number.h"
#include "server/services/archive_prefix.h"
#include "server/services/cent_figures.h"
#include "wire/codes.h"

namespace velk::server {
namespace {

std::int64_t Cents(const store::Statement& s, int column) { return text::ToCents(s.Double(column)); }

// The prefix, when it is one ArchivePrefix gives; anything else never reaches a statement.
std::string CheckedPrefix(std::string_view prefix) {
  if (!IsTablePrefix(prefix)) {
    throw store::DbError(SQLITE_MISUSE, sqlite3_errstr(SQLITE_MISUSE),
                         "not a table prefix: \"" + std::string(prefix) + "\"");
  }
  return std::string(prefix);
}

std::string Table(std::string_view prefix) { return std::string(prefix) + "FinancialSheet"; }

// The IdString prefix shared by every key that passes the filter's ledger and sub-account.
std::string KeyPrefix(const SheetFilter& f) {
  char buf[32];
  if (f.SubId != 0)
    std::snprintf(buf, sizeof buf, "%4d%08d", f.LedgerId, f.SubId);
  else
    std::snprintf(buf, sizeof buf, "%4d", f.LedgerId);
  return buf;
}

bool Passes(const SheetKey& k, const SheetFilter& f) {
  return k.LedgerId == f.LedgerId && (f.SubId == 0 || k.SubId == f.SubId) &&
         (f.MemberId == 0 || k.MemberId == f.MemberId) && (f.BsRelationId == 0 || k.BsRelationId == f.BsRelationId) &&
         (f.InventoryId == 0 || k.InventoryId == f.InventoryId);
}

// Whether the filter's IdString prefix alone chooses its keys: it names no member, relation
// or goods.
bool PrefixChooses(const SheetFilter& f) { return f.MemberId == 0 && f.BsRelationId == 0 && f.InventoryId == 0; }

// The next key after `after` below `end`, by the (IdString, CountDate) index: the index alone
// gives its IdString; its parts, read from the key's first row, only when `key` is asked for.
bool NextKey(store::Database& db, const std::string& prefix, const std::string& after, const std::string& end,
             std::string& idString, SheetKey* key) {
  store::Statement s =
      db.Prepare(std::string(key ? "select IdString,LedgerId,SubId,MemberId,BsRelationId,InventoryId from "
                                 : "select IdString from ") +
                 Table(prefix) + " where IdString>? and IdString<? order by IdString limit 1");
  s.BindAll(after, end);
  if (!s.Step()) return false;
  idString = s.Text(0);
  if (key)
    *key = {static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)), static_cast<int>(s.Int(3)),
            static_cast<int>(s.Int(4)), static_cast<int>(s.Int(5))};
  return true;
}

// The figures of one key over [from, to] and its parts, in one seek of the index: its rows on
// or before `to` latest first, down to its latest row before `from`, whose closing is the
// opening (when `from` is after `to`, the rows between them count as before the period).
// `moved` tells whether a row lies inside the period.
bool KeyFigures(store::Database& db, const std::string& prefix, const std::string& idString, std::string_view from,
                std::string_view to, SheetKey& key, CentFigures& out, bool& moved) {
  out = {};
  moved = false;
  store::Statement s = db.Prepare(
      "select CountDate,LedgerId,SubId,MemberId,BsRelationId,InventoryId,OpenAmount,OpenSum,DebitAmount,DebitSum,"
      "CreditAmount,CreditSum,CloseAmount,CloseSum from " +
      Table(prefix) + " where IdString=? and CountDate<=? order by CountDate desc");
  s.BindAll(idString, std::max(from, to));
  bool any = false;
  while (s.Step()) {
    const std::string day = s.Text(0);
    const bool before = day < from;
    if (!before && day > to) continue;
    if (!any) {
      any = true;
      key = {static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)), static_cast<int>(s.Int(3)),
             static_cast<int>(s.Int(4)), static_cast<int>(s.Int(5))};
      out.closeAmount = s.Int(12);
      out.close = Cents(s, 13);
    }
    if (before) {
      out.openAmount = s.Int(12);
      out.open = Cents(s, 13);
      break;
    }
    moved = true;
    out.openAmount = s.Int(6);
    out.open = Cents(s, 7);
    out.debitAmount += s.Int(8);
    out.debit += Cents(s, 9);
    out.creditAmount += s.Int(10);
    out.credit += Cents(s, 11);
  }
  return any;
}

// Calls visit(idString, key, figures, moved) for every key that passes the filter and has a row on
// or before `to`, walking the keys of the filter's IdString prefix one index seek at a time.
// A key's parts come with its figures, unless the filter needs them first to pass over the
// keys of other members, relations or goods without reading their rows.
template <class Visit>
void WalkKeys(store::Database& db, std::string_view tablePrefix, std::string_view from, std::string_view to,
              const SheetFilter& filter, Visit visit) {
  const std::string prefix = CheckedPrefix(tablePrefix);
  const bool prefixChooses = PrefixChooses(filter);
  std::string cursor = KeyPrefix(filter);
  const std::string end = cursor + "\x7f";
  std::string idString;
  SheetKey key;
  while (NextKey(db, prefix, cursor, end, idString, prefixChooses ? nullptr : &key)) {
    cursor = idString;
    if (!prefixChooses && !Passes(key, filter)) continue;
    CentFigures figures;
    bool moved = false;
    if (KeyFigures(db, prefix, idString, from, to, key, figures, moved) && Passes(key, filter))
      visit(idString, key, figures, moved);
  }
}

}  // namespace

std::string SheetKey::IdString() const {
  return wire::FinancialSheetKey(LedgerId, SubId, MemberId, BsRelationId, InventoryId);
}

SheetKey PostingKey(int ledgerId, int subId, int memberId, int bsRelationId, int inventoryId) {
  const int kept = wire::LedgerKeyDimensions(ledgerId);
  return {ledgerId, subId, (kept & wire::KEYDIM_MEMBER) ? memberId : 0, (kept & wire::KEYDIM_BSRL) ? bsRelationId : 0,
          (kept & wire::KEYDIM_INVT) ? inventoryId : 0};
}

void ForEachSheetKey(store::Database& db, std::string_view tablePrefix, std::string_view from, std::string_view to,
                     const SheetFilter& filter, const std::function<void(const SheetKeyFigures&)>& visit) {
  WalkKeys(db, tablePrefix, from, to, filter,
           [&](const std::string& idString, const SheetKey& key, const CentFigures& figures, bool moved) {
             visit(SheetKeyFigures{key, idString, figures.ToFigures(), moved});
           });
}

SheetFigures SumFinancialSheet(store::Database& db, std::string_view tablePrefix, std::string_view from,
                               std::string_view to, const SheetFilter& filter) {
  CentFigures total;
  WalkKeys(db, tablePrefix, from, to, filter,
           [&](const std::string&, const SheetKey&, const CentFigures& figures, bool) { total.Add(figures); });
  return total.ToFigures();
}

std::optional<SheetRow> LatestSheetRow(store::Database& db, std::string_view tablePrefix, const SheetKey& key,
                                       std::string_view onOrBefore) {
  const std::string prefix = CheckedPrefix(tablePrefix);
  store::Statement s = db.Prepare(
      "select CountDate,OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,"
      "CloseAmount,CloseSum from " +
      Table(prefix) + " where IdString=? and CountDate<=? order by CountDate desc limit 1");
  s.BindAll(key.IdString(), onOrBefore);
  if (!s.Step()) return std::nullopt;
  SheetRow row;
  row.CountDate = s.Text(0);
  row.figures = {s.Int(1),
                 s.Int(3),
                 s.Int(5),
                 s.Int(7),
                 text::RoundToCents(s.Double(2)),
                 text::RoundToCents(s.Double(4)),
                 text::RoundToCents(s.Double(6)),
                 text::RoundToCents(s.Double(8))};
  return row;
}

}  // namespace velk::server
