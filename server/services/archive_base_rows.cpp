// Base records out of an attached closed year; see archive_base_rows.h. Table and key names
// in the statements come only from the fixed table below, the schema only from
// ArchivePrefix; ids and ledgers are bound.
#include "server/services/archive_base_rows.h"

#include <array>
#include <optional>
#include <string_view>

#include "server/services/archive_prefix.h"
#include "wire/codes.h"

namespace velk::server {
namespace {

struct ArchiveTable {
  int kind;
  std::string_view table;
  std::string_view key;
  bool byLedger;  // the key is unique only within a ledger
};

constexpr ArchiveTable kArchiveTables[] = {
    {ARCHIVE_ROW_MEMBER, "Members", "MemberId", false},
    {ARCHIVE_ROW_BSRL, "BsRelations", "BsRelationId", false},
    {ARCHIVE_ROW_INVT, "Inventories", "InventoryId", false},
    {ARCHIVE_ROW_SUBACCOUNT, "SubAccounts", "AccountId", true},
};

// A storage area is one id under these three ledgers, copied in this order.
constexpr std::array<int, 3> kStorageAreaLedgers = {wire::LEDGER_STOCK, wire::LEDGER_CONSIGNED_OUT,
                                                    wire::LEDGER_CONSIGNED_IN};

std::optional<ArchiveTable> TableOfKind(int kind) {
  for (const ArchiveTable& t : kArchiveTables)
    if (t.kind == kind) return t;
  return std::nullopt;
}

bool IsStorageAreaLedger(int ledger) {
  for (int l : kStorageAreaLedgers)
    if (l == ledger) return true;
  return false;
}

std::string Where(const ArchiveTable& t) {
  return " where " + std::string(t.key) + "=?1" + (t.byLedger ? " and LedgerId=?2" : "");
}

store::Statement Bound(store::Database& db, const std::string& sql, const ArchiveTable& t, int id, int ledger) {
  store::Statement s = db.Prepare(sql);
  s.Bind(1, id);
  if (t.byLedger) s.Bind(2, ledger);
  return s;
}

bool Present(store::Database& db, const ArchiveTable& t, int id, int ledger) {
  store::Statement s = Bound(db, "select count(*) from main." + std::string(t.table) + Where(t), t, id, ledger);
  return s.Step() && s.Int(0) == 1;
}

// Copies the archive's row (archive: the "y<year>." prefix); true when exactly one row was
// copied.
bool CopyOne(store::Database& db, const std::string& archive, const ArchiveTable& t, int id, int ledger) {
  const std::string table(t.table);
  store::Statement s =
      Bound(db, "insert into main." + table + " select * from " + archive + table + Where(t), t, id, ledger);
  while (s.Step()) {
  }
  return db.Changes() == 1;
}

}  // namespace

bool CopyArchiveBaseRow(store::Database& db, int kind, int ledger, int id, const std::string& year) {
  if (id == 0) return true;
  const std::optional<ArchiveTable> table = TableOfKind(kind);
  if (!table) return false;
  if (Present(db, *table, id, ledger)) return true;
  const std::string archive = ArchivePrefix(db, year);
  if (archive.empty()) return false;
  if (!table->byLedger || !IsStorageAreaLedger(ledger)) return CopyOne(db, archive, *table, id, ledger);
  // Its rows under the other two ledgers may still be here (deleting a storage area removes
  // the 1405 row alone): those are kept, never doubled.
  for (int l : kStorageAreaLedgers)
    if (!Present(db, *table, id, l) && !CopyOne(db, archive, *table, id, l)) return false;
  return true;
}

}  // namespace velk::server
