// What playing back the rollback journal beside a file would make of it, found before
// anything plays it back: on a private copy of the two (private_copy.h), where SQLite plays
// it back as it would at the file's next read, every page and every index then checked, and
// what the copy holds compared with the file as it lies (page_content.h).
//
// A journal SQLite finds beside a file is played back whoever left it. The journal a crash
// left completes a commit cut off, or is of a transaction that never wrote the file; one put
// back beside the file by a restore (another database's, or an old one of its own) writes
// its pages over the file's newer ones, unseen when they read back whole. Whether a journal
// that changes a whole file is the one its crash left, only what else the crash left can
// tell (the journals of the other files of its commit): the caller judges that.
#pragma once

#include <string>

namespace velk::store {

enum class Playback {
  kChangesNothing,     // the file holds what it held: a transaction that never wrote it
  kCompletesTheFile,   // whole with it, and not alone: a commit cut off inside the file
  kChangesAWholeFile,  // whole alone and with it, but not the same: a commit undone, or an old journal
  kNotItsOwn,          // whole alone, not with it: another database's, or an old one of its own
  kDamaged,            // whole neither alone nor with it
};

// The journal at path + "-journal" (which must be there), the file keyed with key (its
// passphrase) at the page size written down beside it (page_size_file.h). Throws OpenRefused
// kDisk, kMemory or kNoRoom when that cannot be found, as Database::Open does, the file and
// everything beside it left as they were.
Playback TryJournalPlayback(const std::string& path, const std::string& key);

}  // namespace velk::store
