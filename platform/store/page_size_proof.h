// Which page size opens a keyed file, asked without changing anything of it: SQLCipher keeps
// the size nowhere it can read before the key, so the size of a file whose note is missing
// or wrong (page_size_file.h) can only be tried. A try opens the file immutable and for
// reading: no lock, journal or write-ahead log is looked at or made, and nothing is written,
// so a size that fails (or a key that opens nothing) leaves the folder byte for byte as it
// was, whatever mode the file's last writer left it in.
#pragma once

#include <string>
#include <string_view>

namespace velk::store::detail {

// Whether keying (the passphrase or the raw key, as sqlite3_key takes it) opens the file
// at the page size: its schema reads back through SQLCipher's authentication of every page
// it needs.
bool OpensAtPageSize(const std::string& path, std::string_view keying, int pageSize);

}  // namespace velk::store::detail
