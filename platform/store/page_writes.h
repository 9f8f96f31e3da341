// PageWrites: which pages of a database file have been written since when, as this process
// writes them. A connection that keeps its decrypted pages across other connections' commits
// (kept_page_cache.h) asks it whether a page it holds may have changed.
//
// Every write of a file on the write-ahead log goes to the log first, a frame at a time, and
// each frame's header names its page: a shim under SQLite (the process's default file system,
// installed with the kept page cache) reads those headers as they are written and gives each
// written page the next number of a sequence. When the log's write lock is given back, every
// frame written before belongs to a commit readers can see, or to one rolled back, which no
// reader ever sees: Settled() is then at least the sequence as it stood while the lock was
// still held. Never more: frames written after the release may be of a transaction not yet
// committed, whichever thread gave the lock back. So a page a reader loaded at a
// snapshot taken after it read Settled() == s holds the page's latest content for as long as
// LastWrite(page) <= s. A write that does not go through the log (a rollback journal opened
// for the file) counts as a write of every page.
//
// Sound only while this process is the one writer of the file: the server's instance lock on
// the data folder keeps other processes away.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;

namespace velk::store::detail {

class PageWrites {
 public:
  PageWrites();
  ~PageWrites();
  PageWrites(const PageWrites&) = delete;
  PageWrites& operator=(const PageWrites&) = delete;

  // The tracker of the file at the path, found by the file's identity (its device and
  // inode), so that every spelling of the path (a "./" in it, a folder reached through a
  // symbolic link) finds the one the file's writer feeds; made on first use and kept for the
  // process's life. Null when the file cannot be looked at.
  static PageWrites* Of(const std::string& path);

  // The size of a page of the file, which places the frame headers in its log.
  void SetPageSize(int bytes) { pageSize_.store(bytes); }

  std::uint64_t Settled() const { return settled_.load(); }
  std::uint64_t LastWrite(std::uint32_t page) const;

  // The shim's reports. A release of the log's write lock settles the writes counted by
  // Written() while the lock was still held.
  void LogWritten(std::int64_t offset, const void* data, int bytes);
  std::uint64_t Written() const { return sequence_.load(); }
  void WriteLockReleased(std::uint64_t writtenBefore);
  void WrittenOutsideTheLog() { floor_.store(++sequence_); }

 private:
  void PageWritten(std::uint32_t page);

  std::atomic<std::uint64_t> sequence_{0}, settled_{0}, floor_{0};
  std::atomic<int> pageSize_{0};
  // The last write of each page, in chunks made (zeroed, by calloc: untouched parts cost no
  // memory) as pages are first written; read and written through std::atomic_ref.
  static constexpr std::uint32_t kChunkBits = 16, kChunks = 1u << (31 - kChunkBits);
  std::unique_ptr<std::uint64_t*[], void (*)(void*)> chunks_;
};

// Installs the shim as the process's default file system, once; false when SQLite refused.
bool InstallPageWritesShim();

// The tracker the shim gave the connection's main database file; null when that file was not
// opened through the shim or could not be looked at, and then nothing tells its reader which
// pages have changed.
PageWrites* PageWritesOfMainFile(sqlite3* db);

}  // namespace velk::store::detail
