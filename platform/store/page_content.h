// Whether two files of one keyed database hold the same pages, each page read as SQLCipher 3
// reads it: its bytes after the file's salt (page 1's first 16) up to the 48 it keeps at the
// end of every page, enciphered with AES-256 in CBC mode under the file's raw key (file_key.h)
// and the 16 bytes that begin that reserve. SQLCipher draws those afresh each time it writes
// a page, so a page written again with the same content has other bytes on the disk: only
// pages whose bytes differ are deciphered, and compared by their content.
//
// For the proof of a journal (journal_playback.h), which asks whether playing it back would
// change what the file holds; a page that does not decipher (another key, another file's
// page) is a page that differs.
#pragma once

#include <string>

namespace velk::store {

class FileKey;

// Throws DbError (SQLITE_CANTOPEN, SQLITE_IOERR_READ) when a file cannot be read.
bool SamePages(const std::string& a, const std::string& b, const FileKey& key, int pageSize);

}  // namespace velk::store
