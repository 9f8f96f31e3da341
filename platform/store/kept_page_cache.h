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
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace velk::store::detail {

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
// the process; false when SQLite had been used already (its own cache then stays).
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
