// Copying the base records that a bill or voucher of a closed year refers to from that
// year's archive into the request's own database, so that a reversal made now can refer to
// them. The archive is read only when the dispatcher attached it for the request (see
// archive_prefix.h): a year that names no closed row of Years has no archive to copy from.
#pragma once

#include <string>

#include "platform/store/database.h"

namespace velk::server {

// Kinds of base record CopyArchiveBaseRow copies, with their table and key column.
inline constexpr int ARCHIVE_ROW_MEMBER = 1;      // Members, MemberId
inline constexpr int ARCHIVE_ROW_BSRL = 2;        // BsRelations, BsRelationId
inline constexpr int ARCHIVE_ROW_INVT = 3;        // Inventories, InventoryId
inline constexpr int ARCHIVE_ROW_SUBACCOUNT = 5;  // SubAccounts, AccountId of the ledger

// Makes sure the record of the kind and id exists in the request's own database, copying it
// from the archive of `year` when it is missing there. True when there is nothing to do
// (id 0, or the record is present: exactly one row) or the copy made exactly one row; false
// for an unknown kind, a record that must be copied while the year has no attached archive,
// or a copy that did not find exactly one row. `ledger` matters for sub-accounts only; a
// storage area (ledger 1405, 1261 or 1271) exists under all three ledgers with the same id:
// when it is missing under the one asked for, it is copied under each of the three, in that
// order, where it is missing.
// Rows copied before a failing copy are undone by the caller's rollback.
bool CopyArchiveBaseRow(store::Database& db, int kind, int ledger, int id, const std::string& year);

// What a request answers when a base record it needs could not be copied.
inline constexpr const char* MSG_HISTORY_COPY_FAILED = "提取历史数据失败！";

}  // namespace velk::server
