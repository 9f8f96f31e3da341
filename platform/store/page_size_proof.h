// Which page size opens a keyed file, asked without changing anything of it: SQLCipher keeps
// the size nowhere it can read before the key, so the size of a file whose note is missing
// or wrong (page_size_file.h) can only be tried. A try opens the file immutable and for
// reading: no lock, journal or write-ahead log is looked at or made, and nothing is written,
// so a size that fails (or a key that opens nothing) leaves the folder byte for byte as it
// was, whatever mode the file's last writer left it in. Read so, without its log, a file
// whose writer was killed inside a checkpoint may not be whole: a try tells that apart from
// a key or a size that opens nothing.
#pragma once

#include <string>
#include <string_view>

namespace velk::store::detail {

// What a try of keying (the passphrase or the raw key, as sqlite3_key takes it) at a page
// size finds. SQLCipher authenticates every page it reads: page 1 that fails is "not a
// database" (SQLITE_NOTADB), any other page that fails, or pages that do not fit together,
// "malformed" (SQLITE_CORRUPT).
enum class PageSizeTry {
  kOpens,      // the schema reads back through the authentication of every page it needs
  kNotOpened,  // page 1 is not authenticated: another key or another size opens the file, or none
  // Page 1 is authenticated, so the key and the size are the file's, but the file read alone
  // is not whole: a checkpoint or a commit cut off by a kill, which the log or the journal
  // beside the file completes, or a file cut short or written over.
  kNotWhole,
};
PageSizeTry TryPageSize(const std::string& path, std::string_view keying, int pageSize);

}  // namespace velk::store::detail
