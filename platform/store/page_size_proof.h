// Which page size opens a keyed file, and whether the file reads back whole at it, asked
// without changing anything of the file: SQLCipher keeps the size nowhere it can read before
// the key, so the size of a file whose note is missing or wrong (page_size_file.h) can only
// be tried. A try of the file alone opens it immutable and for reading: no lock, journal or
// write-ahead log is looked at or made, and nothing is written, so a size that fails (or a
// key that opens nothing) leaves the folder byte for byte as it was, whatever mode the
// file's last writer left it in. Read so, without its log, a file whose writer was killed
// inside a checkpoint may not be whole: a try tells that apart from a key or a size that
// opens nothing. A try through the write-ahead log reads the file itself with the log, as
// its owner will, on a connection that cannot merge the log into it (below). A try of a
// private copy (private_copy.h) reads it as its owner does, a journal beside it played back,
// and lets SQLite's own recovery write into the copy.
//
// A try gives a verdict on the pages only where SQLite read them: a read that failed (the
// disk), memory that could not be had, or anything else SQLite answers is thrown as it came,
// never taken for a key or a page that is wrong.
#pragma once

#include <string>
#include <string_view>

namespace velk::store::detail {

// What a try of keying (the passphrase or the raw key, as sqlite3_key takes it) at a page
// size finds. SQLCipher authenticates every page it reads: page 1 that fails is "not a
// database" (SQLITE_NOTADB), any other page that fails, or pages that do not fit together,
// "malformed" (SQLITE_CORRUPT), or a fault the whole-file check names.
enum class PageSizeTry {
  kOpens,      // the schema (and what the check reads) reads back through the authentication of every page
  kNotOpened,  // page 1 is not authenticated: another key or another size opens the file, or none
  // Page 1 is authenticated, so the key and the size are the file's, but the file as it was
  // read is not whole: read alone, a checkpoint or a commit cut off by a kill, which the log
  // or the journal beside the file completes, or a file cut short or written over.
  kNotWhole,
};

struct TriedPageSize {
  PageSizeTry verdict;
  std::string fault;  // kNotWhole: the first fault SQLite named
};

// How a try opens the file.
enum class Reading {
  kFileAlone,  // immutable, for reading only
  // For reading only, with the write-ahead log beside it read as SQLite reads it (a journal
  // beside it cannot be played back so: SQLite refuses with SQLITE_READONLY_ROLLBACK). A
  // connection that reads only cannot take the lock a checkpoint needs, so the log is never
  // merged into the file, not even as the connection closes, and nothing of the file or the
  // log is written. What it writes is the log's shared index (-shm), which SQLite builds
  // again from the log (shared_index.h):
  kThroughItsLog,  // left as built, as the writer of a log that its index named left one
  // removed once the log is read, so that a kill of the try leaves no index that names the
  // log as if its writer had left it (and the folder holds no file more than before)
  kThroughALog,
  // For writing, as its owner opens it: SQLite completes it from its log or plays its journal
  // back, and writes the result into it. Only ever a private copy.
  kWithItsLogs,
};

// What a try reads once page 1 has opened.
enum class Check {
  kSchema,     // the schema: the key and the size
  kEveryPage,  // every page, authenticated and fitting into its tree (quick_check)
  // Every page, and every index holding exactly the rows of its table (integrity_check): a
  // log the owner did not write itself (an old one put back) may leave every page sound and
  // an index without the rows the file alone has.
  kEveryIndex,
};

// Throws DbError with SQLite's extended code for any failure that is no verdict on the pages:
// SQLITE_IOERR (also a page the check could not get: "unable to get the page. error
// code=266" is a read of the disk that failed), SQLITE_NOMEM, and anything else but NOTADB
// and CORRUPT at the open.
TriedPageSize TryPageSize(const std::string& path, std::string_view keying, int pageSize,
                          Reading reading = Reading::kFileAlone, Check check = Check::kSchema);

}  // namespace velk::store::detail
