// The year-end, shared by the next financial day (99998) and the background settlement
// (99999): the closing year Y is archived into a new file <dataDir>/<Y>.db and the current
// database starts the new year N from the carried balances.
//
// Before the transaction (SQLite attaches only outside one), AttachNewArchive makes the
// archive file and attaches it as "y<Y>". A file that is there already is taken over only
// when it is what an interrupted year-end leaves (killed before its commit: Years still has
// Y current, and the file, once its own journal has rolled it back, holds no table); a
// real archive, or a file that is no archive, is never touched or overwritten. The year-end
// commits both files in one transaction (SQLite's multi-file commit: the rollback journal
// of each file names one master journal, whose deletion is the commit point), so a kill
// leaves both as before or both as after. The caller releases the archive after the
// request (ReleasePrepared): detached always, deleted when the transaction did not commit
// (a commit that reports an error is first checked against Years), so that a failed
// year-end leaves no archive behind.
//
// Inside the transaction, after the month-end postings, CloseYear:
//   1. makes every table in the archive and copies every table of the current database into
//      it, so the archive holds December's settlement too; then removes from the archive the
//      stock bills and stock detail of year N (verified by a clock already in N)
//   2. Years: Y closed, N current
//   3. the current database keeps only what belongs to N: the stock bills and detail of Y,
//      every voucher, stock, consignment and running-balance row go
//   4. InvtSheet and ConsignSheet rows dated in N move back from the archive; every other
//      key whose latest balance in Y is not 0 gets a row of January 1 of N opening and
//      closing with it (a key that has rows in N already carries its balance in them)
//   5. FinancialSheet: one row of January 1 of N per key whose latest balance in Y (money or
//      quantity) is not 0, opening and closing with it
// Both files commit together or neither does (one transaction over the attached file).
#pragma once

#include <string>

#include "server/core/db_access.h"

namespace velk::server {

inline constexpr const char* MSG_ARCHIVE_EXISTS = "年度数据文件已经存在或不能建立，不能进行年终结转！";

// Records the file in `prepared` before attaching it, so that a failed attach leaves nothing
// behind either. Leaves unattached an existing file it may not take over.
void AttachNewArchive(CDBAccess& dba, store::Database& db, int closingYear, PreparedFiles& prepared);

// False with MSG_ARCHIVE_EXISTS when the new archive of the year is not attached or not
// empty. `newDate` is January 1 of the new year, "YYYY-MM-DD".
bool CloseYear(store::Database& db, int closingYear, const std::string& newDate, std::string& message);

}  // namespace velk::server
