// PrivateCopy: a database file and the logs beside it copied where a proof may let SQLite's
// own recovery write, so that the original stays as it was whatever the proof finds. A
// connection that may write merges a write-ahead log into its file as it closes, plays a hot
// journal back at its first read, and makes the log's shared index beside it (even one that
// only reads): done on the originals, a start refused for what it found would have changed
// them already.
//
// The copy is made in a fresh folder under the system's temporary folder ($TMPDIR, else
// /tmp) that only its owner may enter (0700), under the file's own names (so that SQLite
// finds the logs beside it), and removed with everything in it when the object goes; a
// folder that a kill left behind is removed by the next copy of the same file (their names
// begin alike: velk-proof-<a hash of the file's absolute path>-). The caller is the only one
// at work on the file (the server's instance lock on its data folder). The
// originals are only read, with pread as SQLite reads them, so a read error of their disk
// is met here as it would be by SQLite. The log's shared index (-shm) is not copied: the
// first connection on a log builds it again from the log itself. A journal names its master
// journal by its absolute path, so the copy's is played back exactly when the original's
// would be (only while that master journal exists); SQLite only reads the master journal
// then, and leaves it in place while the original journal still names it.
#pragma once

#include <string>
#include <vector>

namespace velk::store::detail {

class PrivateCopy {
 public:
  // Copies the file at path and, beside it, path + suffix for each suffix. Throws DbError:
  // SQLITE_CANTOPEN when an original cannot be opened, SQLITE_IOERR_READ when it cannot be
  // read (its disk); for the copy, SQLITE_FULL when the temporary folder has no room for it,
  // SQLITE_IOERR_WRITE when its disk fails a write, SQLITE_ERROR when it cannot be made
  // otherwise. Every text names the file and the system's reason.
  PrivateCopy(const std::string& path, const std::vector<std::string>& suffixes);
  ~PrivateCopy();
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;

  // The copy of the file; its logs lie beside it under the same suffixes.
  const std::string& path() const { return path_; }

  // How the names of the folders of the file's copies begin.
  static std::string NamePrefix(const std::string& path);

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace velk::store::detail
