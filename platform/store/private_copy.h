// PrivateCopy: a database file and the logs beside it copied where a proof may let SQLite's
// own recovery write, so that the original stays as it was whatever the proof finds. Only a
// journal needs it: a connection plays a hot journal back into the file at its first read,
// which one that only reads refuses to do (a write-ahead log is read on the file itself,
// page_size_proof.h). Done on the originals, a start refused for what it found would have
// changed them already.
//
// The copy is made where there is room for it (the bytes of the file and of its logs): in
// the system's temporary folder ($TMPDIR, else /tmp), else in the file's own folder, each
// tried in turn when the one before has too little room free or refuses the copy's writes (a
// folder that cannot be written, a disk that fills meanwhile). It goes into a fresh folder
// there that only its owner may enter (0700), under the file's own names (so that SQLite
// finds the logs beside it), and is removed with everything in it when the object goes; a
// folder that a kill left behind in either place is removed by the next proof of the same
// file (their names begin alike: velk-proof-<a hash of the file's absolute path>-). The
// caller is the only one at work on the file (the server's instance lock on its data
// folder). The originals are only read, with pread as SQLite reads them, so a read error of
// their disk is met here as it would be by SQLite. The log's shared index (-shm) is not
// copied: the first connection on a log builds it again from the log itself. A journal names
// its master journal by its absolute path, so the copy's is played back exactly when the
// original's would be (only while that master journal exists); SQLite only reads the master
// journal then, and leaves it in place while the original journal still names it.
#pragma once

#include <string>
#include <vector>

namespace velk::store::detail {

class PrivateCopy {
 public:
  // Copies the file at path and, beside it, path + suffix for each suffix. Throws DbError:
  // SQLITE_CANTOPEN when an original cannot be opened, SQLITE_IOERR_READ when it cannot be
  // read (its disk); OpenRefused kNoRoom, with the room it needs and what each place had,
  // when no place takes the copy. Every text names the file and the system's reason.
  PrivateCopy(const std::string& path, const std::vector<std::string>& suffixes);
  ~PrivateCopy();
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;

  // The copy of the file; its logs lie beside it under the same suffixes.
  const std::string& path() const { return path_; }

  // How the names of the folders of the file's copies begin.
  static std::string NamePrefix(const std::string& path);
  // Removes the file's copies that a kill left in either place, whether or not a copy is
  // made now: a proof that needs none would otherwise leave a whole copy of the books there.
  static void RemoveLeftBehind(const std::string& path);

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace velk::store::detail
