// The kept page cache: a connection that only reads keeps the pages it has decrypted across
// other connections' commits, as long as each page is unchanged.
//
// On the write-ahead log SQLite empties a connection's whole page cache whenever its next
// read transaction finds that any other connection has committed since its last: every page
// a query needs is then read and decrypted again, though a commit changes a few dozen pages
// of a file of many thousands. Installed as SQLite's page cache (around SQLite's own, which
// keeps doing the work), this one leaves the pages of a reader's cache in place when SQLite
// empties it and marks them as of an earlier transaction. When SQLite next asks for such a
// page it is handed back as it is if no write of it has reached the log since the reader's
// horizon at the time it was read (page_writes.h), and dropped otherwise, so that SQLite reads
// it afresh. Caches of other connections (the writer, archives, temporary files) behave as
// SQLite's own.
//
// A reader's cache belongs to its connection: pages are never shared between connections,
// whose snapshots differ.
//
// It leans on what SQLite does beyond the page cache's interface: that xTruncate(0 or 1) only
// empties a cache SQLite means to read afresh, and that SQLite's pager takes a page it gets
// back with the header it left in the page's extra bytes for the page it cached there. So it
// is installed only on the SQLite and SQLCipher it was proven on; elsewhere SQLite's own
// cache serves every connection, and KeptPageCacheNotice says so.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace velk::store {

// Why the process's readers keep no pages across commits, in one line for a program's start;
// empty while they keep them. Known from the process's first open of a database on.
std::string KeptPageCacheNotice();

}  // namespace velk::store

namespace velk::store::detail {

struct SqliteVersions {
  int library = 0;     // as sqlite3_libversion_number() gives it: 3015002 for 3.15.2
  std::string cipher;  // SQLCipher's, as PRAGMA cipher_version says it
};
// The SQLite the kept page cache was proven on: Debian 12's SQLCipher 3.4.1, on SQLite 3.15.2.
bool KeptPageCacheProvenOn(const SqliteVersions& versions);

class PageWrites;

// What a reading connection shares with its caches.
struct KeptPages {
  std::atomic<PageWrites*> writes{nullptr};  // the file's, set before the first read
  // PageWrites::Settled() as read before the connection's latest read transaction began: a
  // page read since then holds every write settled by then.
  std::atomic<std::uint64_t> horizon{0};
  void Advance();
};

// Installs the kept page cache and the page-writes shim, once, before SQLite's first use in
// the process; false when SQLite had been used already or is not the one the cache was
// proven on (its own cache then stays).
bool InstallKeptPageCache();

// While one lives on a thread, the page caches SQLite makes on that thread are kept ones of
// the given connection: opened around a reading connection's open, whose caches it makes.
class KeepCachesMadeHere {
 public:
  explicit KeepCachesMadeHere(std::shared_ptr<KeptPages> kept);
  ~KeepCachesMadeHere();
  KeepCachesMadeHere(const KeepCachesMadeHere&) = delete;
  KeepCachesMadeHere& operator=(const KeepCachesMadeHere&) = delete;

 private:
  std::shared_ptr<KeptPages> previous_;
};

}  // namespace velk::store::detail
