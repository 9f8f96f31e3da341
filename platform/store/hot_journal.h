// What a rollback journal beside a file is to SQLite, read without SQLite: whether SQLite will
// play it back at the file's next read by a connection that may write ("hot"), and the master
// journal it names. A commit over several files (the main file and those attached) writes the
// name of one master journal into the journal of each file before it writes any of them, and
// is made when that master journal is deleted: a journal that names a master journal is
// played back only while the master journal exists, and journals that name the same one are
// of the same commit. A journal that names none is of a commit over its file alone, or of a
// transaction whose commit never began (which writes the file only when its pages spill out
// of memory). SQLite's layout (pager.c): the journal begins with eight bytes of magic that are
// written only once its pages are on the disk (all zeros before); the name of the master
// journal, when there is one, ends the journal: its page number, the name, its length, the
// sum of its bytes, the magic again.
#pragma once

#include <string>

namespace velk::store {

struct JournalBeside {
  bool hot = false;    // SQLite plays it back at the file's next read
  std::string master;  // the master journal it names, as an absolute path; empty when none
};

// The journal at path + "-journal". Not hot: none, empty, its magic not yet written, beside an
// empty file, or naming a master journal that is gone (a commit made, whose journals SQLite
// deletes without playing them back).
JournalBeside JournalOf(const std::string& path);

}  // namespace velk::store
