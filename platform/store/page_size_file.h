// The page size of a keyed database file, kept beside it in "<file>.pagesize" (the decimal
// number of bytes). SQLCipher encrypts page 1 whole, the page size with it, and keys a
// connection with its own default page size (1,024 bytes) unless told another before the
// first read: a file made with any other size opens only when its size is known before the
// key, so it is written down before the file is made. A file made without a size has no
// note and the default. A note can go missing when the file is copied or restored alone:
// Database::Open then finds the size by trying those its owner makes files at, and writes
// the note again (page_size_proof.h).
#pragma once

#include <string>

namespace velk::store {

inline constexpr int kDefaultPageSize = 1024;  // SQLCipher 3's

std::string PageSizePath(const std::string& dbPath);
// The size written down for the file, kDefaultPageSize when none is. Throws DbError
// SQLITE_CANTOPEN, naming the note and saying to remove it, when the note is there but names
// no page size (a power of two from 512 to 65,536).
int StoredPageSize(const std::string& dbPath);
// Writes the size down as a whole file readable by its owner only (0600, as the database's
// files) and makes it durable: written and synced beside the note as "<note>.new", renamed
// over it, the folder synced. Throws DbError when it cannot.
void StorePageSize(const std::string& dbPath, int bytes);

}  // namespace velk::store
