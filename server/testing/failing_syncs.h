// Syncs of the data folder and its files that fail on purpose, as a disk that reports a
// failed flush (EIO, or ENOSPC where space is given late): SQLite gets SQLITE_IOERR_FSYNC
// (or SQLITE_IOERR_DIR_FSYNC for the folder), the credential files' writer EIO, and what
// was written stays where it was written, unsynced.
#pragma once

namespace velk::testing {

enum class SyncOf {
  kLog,  // a write-ahead log: its commit mark goes to disk with it
  // A rollback journal ("-journal"), of Current.db or of an archive attached beside it: its
  // pages and then its header are synced before its file is written, so that a failed sync
  // leaves a journal whose header was never made valid.
  kJournal,
  // A closed year's archive (<year>.db), synced once its pages are written, before the
  // commit point of a commit over two files.
  kArchive,
  // The master journal of a commit over two files (on the rollback journal): synced
  // before either file is written, so that the commit is undone when this sync fails.
  kMasterJournal,
  // The folder, right after a file in it was deleted: SQLite asks for it when it deletes
  // the master journal of a commit over two files, its commit point, so that the commit is
  // already made when this sync fails.
  kFolderAfterDelete,
  // The folder of a credential file, right after its new file was renamed into place: the
  // new file is read from then on, but a machine that stops may bring the old one back.
  kCredentialFolder,
};

// The next `count` syncs of that kind fail, in any database's files, after the first
// `passing` of them succeed. Only connections opened from the first call on are affected:
// the first call puts a file system of its own over the process's default one, after the
// store has made its own settings.
void FailTheNextSyncs(SyncOf kind, int count, int passing = 0);
// Those of them not yet met.
int SyncFailuresToCome(SyncOf kind);

// A base of a fixture, before the one that starts its test server: the failing file system is
// in place for the server's connections, failing nothing until a test asks.
struct FailingSyncsInPlace {
  FailingSyncsInPlace() { FailTheNextSyncs(SyncOf::kLog, 0); }
};

}  // namespace velk::testing
