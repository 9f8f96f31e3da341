// SnapshotReaders: connections of their own on Current.db on which queries run beside the
// writers, each in one read transaction of the write-ahead log, without the database lock.
//
// Why a query on one of them keeps the serial meaning:
// - A read transaction of the log sees the database as the last commit before its first
//   read left it, and nothing that commits later: the whole answer shows one committed state.
// - The first read happens after the request has arrived, and a writer acknowledges nothing
//   before its commit has returned: every write acknowledged before the query was sent is
//   in its snapshot. What it cannot see was not acknowledged yet, so the query may be taken
//   for one served just before that write.
// - The connections refuse to write (query_only): a query that would write fails there
//   without effect and is served under the lock instead.
//
// A connection on the log holds a shared lock of the file for its life, which keeps the
// writer from taking Current.db off the log for a commit over two files. Shut waits until
// no query is on a reader, closes every connection and hands out none until its hold ends.
// A query that comes meanwhile waits for the readers to open again when the hold is for one
// commit (WhileShut::kQueriesWait): served one after another under the writers' lock, the
// books asked meanwhile held every save behind them. It takes the serial road when the hold
// may last (Current.db left off the log: only a write brings it back). Interrupt makes
// every reader's work give up, as Database::Interrupt does, until Reopen.
//
// The file's key is derived once for all its readers (store::FileKey: tens of milliseconds of
// the processor) and each connection is then keyed with it at next to no cost. A number of
// them are opened ahead, one after the other on a thread of their own, from Reopen on: a
// client's request finds one ready. A request that comes while they are being opened never
// waits for that thread, only for the one derivation; it opens one itself if none is free.
// Each connection keeps up to its page cache's size of decrypted pages across the writer's
// commits (store::Database::OpenForQueries); a connection the office's work passed over for a
// while gives its pages back (ReleaseUnused), so that a burst of many queries at once does not
// leave the process holding a cache for each of them. The time counted is time the server
// worked: a pause of the whole office takes no connection's pages (when it did, the first
// questions after one found every cache gone), and once the server is quiet for good the
// memory keeper gives all of them back at once (answer_memory.h).
//
// Closed years are read on the same connections: an archive attached to a reader of
// Current.db for a query whose plan names its year, or a reader of the archive itself for a
// query whose selector names it (TakeOn). An archive changes only under a Shut hold (the
// year-end that makes it, a reversal that marks it, each with Current.db off the log), so
// what a query reads of it while it holds a lease is what the serial road would read of it
// at that moment. Each archive's key, too, is derived once while the readers stay open.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/file_key.h"

namespace velk::server {

// How long a free reader keeps its page cache when no query takes it: long enough for an
// office's next question to find its pages, short enough that memory comes back soon after
// a burst.
inline constexpr std::chrono::seconds kUnusedReaderKeepsItsCache{10};

class SnapshotReaders {
 public:
  // A connection lent to one query; given back when it ends. While a thread holds one, it
  // runs without the database lock (HeldByThisThread).
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& o) noexcept : m_owner(o.m_owner), m_db(o.m_db), m_keep(o.m_keep) { o.m_owner = nullptr; }
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    static bool HeldByThisThread();
    explicit operator bool() const { return m_db != nullptr; }
    store::Database& db() { return *m_db; }

   private:
    friend class SnapshotReaders;
    Lease(SnapshotReaders* owner, store::Database* db);
    SnapshotReaders* m_owner = nullptr;
    store::Database* m_db = nullptr;
    bool m_keep = true;  // false: closed when given back, never lent again
  };

  // What a query that comes while the readers are shut does.
  enum class WhileShut {
    kQueriesWait,               // for one commit: it waits for them to open again
    kQueriesTakeTheSerialRoad,  // for as long as it may last: it is served under the lock
  };

  // Readers are shut while a Shut hold lives.
  class ShutHold {
   public:
    ShutHold() = default;
    ShutHold(ShutHold&& o) noexcept : m_owner(o.m_owner), m_meanwhile(o.m_meanwhile) { o.m_owner = nullptr; }
    ShutHold& operator=(ShutHold&& o) noexcept;
    ~ShutHold();
    explicit operator bool() const { return m_owner != nullptr; }
    // From now on until the hold ends, queries take the serial road instead of waiting
    // (and those waiting now take it).
    void SendQueriesToTheSerialRoad();

   private:
    friend class SnapshotReaders;
    ShutHold(SnapshotReaders* owner, WhileShut meanwhile) : m_owner(owner), m_meanwhile(meanwhile) {}
    SnapshotReaders* m_owner = nullptr;
    WhileShut m_meanwhile = WhileShut::kQueriesWait;
  };

  struct Options {
    int pageCacheKiB = 2000;  // each connection's
    int keyedAhead = 0;       // connections keyed from Reopen on, before any request asks
  };

  SnapshotReaders() = default;
  ~SnapshotReaders() { Close(); }
  SnapshotReaders(const SnapshotReaders&) = delete;
  SnapshotReaders& operator=(const SnapshotReaders&) = delete;

  // The file and its key; options.keyedAhead connections are opened on a thread of their
  // own, the rest at the leases that find none free.
  void Reopen(std::string path, std::string key, Options options);
  // A connection for one query, opened when none is idle. When none can be opened (the
  // files of the process used up, say), it waits for one of those lent to be given back;
  // while the readers are shut for one commit, for them to open again. An empty lease while
  // they are shut for longer, closed or interrupted, or when none can be opened and none is
  // lent: the query then runs under the lock.
  Lease Take();
  // A connection on another file of the data folder (a closed year's archive), opened for a
  // query that holds a lease on Current.db already (so that no Shut can end meanwhile) and
  // closed when it is given back. Never waits: empty while the readers are closed or
  // interrupted, or when it cannot be opened, and the query then runs under the lock.
  Lease TakeOn(const std::string& path);
  // Attaches the file at path, which must exist, to a lent connection as alias (outside
  // its transaction), keyed with the file's derived key (with the passphrase, every attach
  // would derive it again), keeping as many pages of it at most as of the connection's own.
  // Throws store::DbError as Database::Attach does.
  void Attach(Lease& lease, const std::string& path, const std::string& alias);
  // Detaches what Attach attached, outside the connection's transaction. A connection that
  // keeps it attached (SQLite refused the detach) is closed once given back: lent again, it
  // would fail every later query that attaches the same year.
  void Detach(Lease& lease, const std::string& alias);
  // Queries waiting for a connection: one given back, or the readers to open again.
  int waiting();
  // Waits until no connection is lent (none is lent from the call on), then closes every
  // one; none is lent until the hold ends.
  ShutHold Shut(WhileShut meanwhile);
  // The same at once when no connection is lent now; else an empty hold, nothing changed.
  ShutHold ShutIfNoneLent(WhileShut meanwhile);
  void Interrupt();   // any thread, never waits
  void Close();       // every connection; no lease is given until Reopen
  int connections();  // open now, lent or free
  // Counts `worked`, the time the server worked since the last call, against each free
  // connection (the part of it since the connection was given back), and gives back the
  // page caches of those passed over through `unused` of work; zero gives back every free
  // connection's. The bytes they held. Never waits for a query.
  std::size_t ReleaseUnused(std::chrono::steady_clock::duration worked, std::chrono::steady_clock::duration unused);

 private:
  void Give(store::Database* db, bool keep);
  Lease LendFree();
  void Forget();  // mutex held, none lent: every connection and key
  Lease WaitForOneGivenBack(std::unique_lock<std::mutex>& lock);
  // Mutex held: shut for one commit, open, not interrupted.
  bool ShutForACommit() const;
  void WaitWhileShutForACommit(std::unique_lock<std::mutex>& lock);
  void CountShut(WhileShut meanwhile);  // mutex held
  void EndShut(WhileShut meanwhile);
  void SendQueriesToTheSerialRoad();
  // A keyed connection, or null when it cannot be opened.
  std::unique_ptr<store::Database> OpenOne(const std::string& path, const std::string& key, int pageCacheKiB);
  // Opens one more connection on `path` (mutex held on entry and return), kept among all and
  // counted lent; null when it cannot be opened.
  store::Database* OpenLent(std::unique_lock<std::mutex>& lock, const std::string& path);
  // The archive's key, derived once and kept while the readers stay open (mutex not held);
  // null when the file has no salt to read.
  std::shared_ptr<const store::FileKey> KeepArchiveKey(const std::string& path);
  void KeyAhead(int count);
  void JoinKeyingThread();

  std::mutex m_mutex;
  std::condition_variable m_idle;
  std::string m_path, m_key;
  int m_pageCacheKiB = 2000;
  std::thread m_keying;  // KeyAhead, from Reopen until Close
  std::vector<std::unique_ptr<store::Database>> m_all;
  struct Free {
    store::Database* db;
    std::chrono::steady_clock::time_point since;       // given back then
    std::chrono::steady_clock::duration passedOver{};  // the server's work since
    bool released = false;                             // its cache given back since
  };
  std::vector<Free> m_free;  // on Current.db, the last given back last
  // The keys of the archives attached so far, kept with the connections.
  std::map<std::string, std::shared_ptr<const store::FileKey>> m_archiveKeys;
  int m_lent = 0;
  int m_waiting = 0;              // in WaitForOneGivenBack or WaitWhileShutForACommit
  int m_shut = 0;                 // holds of Shut
  int m_shutToTheSerialRoad = 0;  // of them, those whose queries take the serial road
  bool m_open = false;
  bool m_interrupted = false;
};

}  // namespace velk::server
