// Syncs of a write-ahead log that fail on purpose, as a disk that reports a failed flush
// (EIO, or ENOSPC where space is given late): SQLite gets SQLITE_IOERR_FSYNC, and what it
// wrote stays in the file unsynced.
#pragma once

namespace velk::testing {

// The next `count` syncs of any database's write-ahead log fail. Only connections opened
// from the first call on are affected: the first call puts a file system of its own over the
// process's default one, after the store has made its own settings.
void FailTheNextLogSyncs(int count);
// Those of them not yet met.
int LogSyncFailuresToCome();

}  // namespace velk::testing
