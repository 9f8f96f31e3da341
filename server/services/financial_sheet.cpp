// Reading FinancialSheet; the rules are in financial_sheet.h. Every statement of this file
// is below, built only from the validated table prefix; every value is bound.
#include "server/services/financial_sheet.h"

#include <sqlite3.h>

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

// The next key after `after` below `end`, by the (IdString, CountDate) index.
bool NextKey(store::Database& db, const std::string& prefix, const std::string& after, const std::string& end,
             std::string& idString, SheetKey& key) {
  store::Statement s = db.Prepare("select IdString,LedgerId,SubId,MemberId,BsRelationId,InventoryId from " +
                                  Table(prefix) + " where IdString>? and IdString<? order by IdString limit 1");
  s.BindAll(after, end);
  if (!s.Step()) return false;
  idString = s.Text(0);
  key = {static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)), static_cast<int>(s.Int(3)), static_cast<int>(s.Int(4)),
         static_cast<int>(s.Int(5))};
  return true;
}

// The figures of one key over [from, to]; `moved` tells whether a row lies inside it.
bool KeyFigures(store::Database& db, const std::string& prefix, const std::string& idString, std::string_view from,
                std::string_view to, CentFigures& out, bool& moved) {
  out = {};
  bool before = false;
  {
    store::Statement s = db.Prepare("select CloseAmount,CloseSum from " + Table(prefix) +
                                    " where IdString=? and CountDate<? "
                                    "order by CountDate desc limit 1");
    s.BindAll(idString, from);
    if (s.Step()) {
      before = true;
      out.openAmount = out.closeAmount = s.Int(0);
      out.open = out.close = Cents(s, 1);
    }
  }
  store::Statement s = db.Prepare(
      "select OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,CloseAmount,"
      "CloseSum from " +
      Table(prefix) + " where IdString=? and CountDate>=? and CountDate<=? order by CountDate");
  s.BindAll(idString, from, to);
  moved = false;
  while (s.Step()) {
    if (!moved && !before) {
      out.openAmount = s.Int(0);
      out.open = Cents(s, 1);
    }
    moved = true;
    out.debitAmount += s.Int(2);
    out.debit += Cents(s, 3);
    out.creditAmount += s.Int(4);
    out.credit += Cents(s, 5);
    out.closeAmount = s.Int(6);
    out.close = Cents(s, 7);
  }
  return before || moved;
}

// Calls visit(idString, key, figures, moved) for every key that passes the filter and has a row on
// or before `to`, walking the keys of the filter's IdString prefix one index seek at a time.
template <class Visit>
void WalkKeys(store::Database& db, std::string_view tablePrefix, std::string_view from, std::string_view to,
              const SheetFilter& filter, Visit visit) {
  const std::string prefix = CheckedPrefix(tablePrefix);
  std::string cursor = KeyPrefix(filter);
  const std::string end = cursor + "\x7f";
  std::string idString;
  SheetKey key;
  while (NextKey(db, prefix, cursor, end, idString, key)) {
    cursor = idString;
    CentFigures figures;
    bool moved = false;
    if (Passes(key, filter) && KeyFigures(db, prefix, idString, from, to, figures, moved))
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
