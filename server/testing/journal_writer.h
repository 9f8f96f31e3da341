// A rollback journal written beside a database file as SQLite writes one, for the tests of
// what a start makes of a journal it finds there: a commit that a crash cut off, or a journal
// put back beside the file by a restore. It holds pages as they lie in another file (their
// bytes as they are, enciphered), the size that file has (to which the journal's playback
// cuts the database), and the master journal a commit over several files names. SQLite plays
// it back at the file's next read by a connection that may write, making the database, page
// by page, the file the pages came from.
//
// SQLite's layout (pager.c): a header (magic, number of pages, the nonce of the checksums, the
// database's pages before the commit, sector and page size) padded to a sector; each page as
// its number, its bytes and a checksum (the nonce plus every 200th byte counted back from the
// page's end); after them, at the next sector, the master journal's name (a page number that
// no page has, the name, its length, the sum of its bytes, the magic again).
#pragma once

#include <string>
#include <vector>

namespace velk::testing {

struct JournalPages {
  std::string pagesFrom;  // the file whose pages the journal holds
  int pageSize = 1024;
  std::vector<int> pages;  // their numbers, from 1; empty: every page of the file
  std::string master;      // the master journal it names; empty: none
};

// Writes path + "-journal" (replacing one there), hot as a crash leaves it.
void WriteJournal(const std::string& path, const JournalPages& journal);
// Writes a master journal at path that names the journals of the files (each file + "-journal").
void WriteMasterJournal(const std::string& path, const std::vector<std::string>& files);

}  // namespace velk::testing
