// The server's own DDL: the 24 tables of a year's database (Current.db and every archive
// <year>.db hold the same ones), the indexes behind the handlers' access paths, and the rows
// that an empty database comes with (the chart of ledger accounts, the fixed sub-accounts,
// the communication modes and the employees). SystemPara is left empty: the first-start
// initialisation fills it.
//
// Types: long -> INTEGER, double -> REAL, text -> TEXT, yes/no -> INTEGER 0/1. Number
// columns default to 0, so the handlers' inserts that leave a quantity out leave 0, not
// NULL, for the later arithmetic. The one declared key is InvtDetail.Id (AUTOINCREMENT, so
// that deleting the table's sqlite_sequence row restarts its numbering); EmplCommList's
// AccountId is numbered the same way because the database must give it. Names that lists
// sort by carry COLLATE GBK (the collation every store connection registers).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/database.h"

namespace velk::server {

enum class SeedRows {
  kWith,  // the rows a new database comes with
  kNone,  // empty tables: an archive about to receive a copy of every table
};

// Creates every table and index in the schema, plus the seed rows unless told otherwise,
// in one savepoint: on failure nothing is left behind and store::DbError is thrown. Works
// inside or outside an open transaction. schemaName is "main" or the alias of an attached
// archive ("y2024"); anything but [A-Za-z_][A-Za-z0-9_]* is refused with DbError before
// any SQL runs. The tables must not exist yet.
void CreateSchema(store::Database& db, const std::string& schemaName = "main", SeedRows seed = SeedRows::kWith);

// Brings the indexes of the connection's main database to the ones CreateSchema makes: an
// index missing or made on other columns is made, one that earlier databases had and no
// statement uses any more is dropped; tables and rows are left alone. One transaction;
// does nothing when the indexes are already these. For a database made by an earlier
// version, when it opens.
void UpdateIndexes(store::Database& db);
// True when the connection's main database has exactly the indexes UpdateIndexes would give
// it: no earlier version's index is left to drop or remake.
bool IndexesAreCurrent(store::Database& db);

// The condition that a key column of a voucher line or receivable item names a record:
// "MemberId<>0". The voucher lines' member, relation and goods indexes and the receivable
// items' member and relation indexes hold only such rows, and SQLite seeks by them only for
// a statement whose condition holds this very term beside the key's own:
// "MemberId=? and MemberId<>0 and LedgerId=?".
std::string KeyIsSet(std::string_view column);
// The match of a key column with a parameter that holds `id`: "MemberId=?", and for an id
// that names a record (a record's id is never 0) " and MemberId<>0" after it, which lets the
// statement seek by the key's index; an id of 0 asks for the rows that name none.
std::string KeyEquals(std::string_view column, int id, std::string_view parameter = "?");

// The 24 table names, in creation order.
std::vector<std::string> SchemaTableNames();

}  // namespace velk::server
