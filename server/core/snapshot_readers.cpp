// SnapshotReaders: the connections, lent one query at a time; see snapshot_readers.h.
//
// A connection is opened (keyed, which is slow) outside the mutex; while it opens it counts
// as lent, so that Shut and Close wait for it like for a query at work, and one the keying
// thread does not keep is closed before it stops counting. So is a connection on an archive
// given back, and one that keeps an archive attached: only those on Current.db as they were
// opened are kept free.
#include "server/core/snapshot_readers.h"

#include <algorithm>
#include <atomic>

#include "server/core/snapshot_readers_test_hooks.h"

namespace velk::server {

namespace {
thread_local int t_leases = 0;  // leases the thread holds
std::atomic<void (*)()> g_beforeUnkeptCloses{nullptr};
std::atomic<bool (*)()> g_opensRefused{nullptr};
std::atomic<void (*)()> g_shutWaits{nullptr};
std::atomic<bool (*)()> g_detachRefused{nullptr};

// Closed while still counted as lent: a connection open after Shut has returned would keep
// the writer from taking the file off the log ("database is locked").
void CloseUnkept(std::unique_ptr<store::Database> db) {
  if (auto* hook = g_beforeUnkeptCloses.load()) hook();
  db.reset();
}
}  // namespace

void detail::SetBeforeUnkeptReaderClosesHook(void (*hook)()) { g_beforeUnkeptCloses.store(hook); }
void detail::SetReaderOpensRefusedHook(bool (*refused)()) { g_opensRefused.store(refused); }
void detail::SetShutWaitsHook(void (*hook)()) { g_shutWaits.store(hook); }
void detail::SetReaderDetachRefusedHook(bool (*refused)()) { g_detachRefused.store(refused); }

SnapshotReaders::Lease::Lease(SnapshotReaders* owner, store::Database* db) : m_owner(owner), m_db(db) { ++t_leases; }

SnapshotReaders::Lease::~Lease() {
  if (!m_owner) return;
  --t_leases;
  m_owner->Give(m_db, m_keep);
}

bool SnapshotReaders::Lease::HeldByThisThread() { return t_leases > 0; }

SnapshotReaders::ShutHold& SnapshotReaders::ShutHold::operator=(ShutHold&& o) noexcept {
  if (this != &o) {
    if (m_owner) m_owner->EndShut(m_meanwhile);
    m_owner = o.m_owner;
    m_meanwhile = o.m_meanwhile;
    o.m_owner = nullptr;
  }
  return *this;
}

SnapshotReaders::ShutHold::~ShutHold() {
  if (m_owner) m_owner->EndShut(m_meanwhile);
}

void SnapshotReaders::ShutHold::SendQueriesToTheSerialRoad() {
  if (!m_owner || m_meanwhile == WhileShut::kQueriesTakeTheSerialRoad) return;
  m_meanwhile = WhileShut::kQueriesTakeTheSerialRoad;
  m_owner->SendQueriesToTheSerialRoad();
}

void SnapshotReaders::Reopen(std::string path, std::string key, Options options) {
  JoinKeyingThread();
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_lent == 0; });
    Forget();
    m_path = std::move(path);
    m_key = std::move(key);
    m_pageCacheKiB = options.pageCacheKiB;
    m_open = true;
    m_interrupted = false;
  }
  if (options.keyedAhead > 0) m_keying = std::thread([this, count = options.keyedAhead] { KeyAhead(count); });
}

std::unique_ptr<store::Database> SnapshotReaders::OpenOne(const std::string& path, const std::string& key,
                                                          int pageCacheKiB) {
  if (auto* refused = g_opensRefused.load(); refused && refused()) return nullptr;
  auto fresh = std::make_unique<store::Database>();
  try {
    fresh->OpenForQueries(path, key);
    fresh->SetPageCacheKiB(pageCacheKiB);
  } catch (const store::DbError&) {
    return nullptr;
  }
  return fresh;
}

// One at a time, each counted as lent while it opens; ends early once the readers are shut,
// closed or interrupted, or when a connection cannot be opened (requests then open theirs).
void SnapshotReaders::KeyAhead(int count) {
  for (;;) {
    std::string path, key;
    int pageCacheKiB = 0;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      const auto onCurrent =
          std::count_if(m_all.begin(), m_all.end(), [this](const auto& db) { return db->path() == m_path; });
      if (!m_open || m_shut > 0 || m_interrupted || onCurrent >= count) return;
      ++m_lent;
      path = m_path;
      key = m_key;
      pageCacheKiB = m_pageCacheKiB;
    }
    std::unique_ptr<store::Database> fresh = OpenOne(path, key, pageCacheKiB);
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool keep = fresh && m_open && m_shut == 0 && !m_interrupted;
    if (fresh && !keep) CloseUnkept(std::move(fresh));
    --m_lent;
    m_idle.notify_all();
    if (!keep) return;
    m_free.push_back({fresh.get(), std::chrono::steady_clock::now()});
    m_all.push_back(std::move(fresh));
  }
}

void SnapshotReaders::JoinKeyingThread() {
  if (m_keying.joinable()) m_keying.join();
}

int SnapshotReaders::connections() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_all.size());
}

// A shut that begins while this one waits for a connection given back sends it to wait for
// the readers to open again, like one that comes during the shut.
SnapshotReaders::Lease SnapshotReaders::Take() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    WaitWhileShutForACommit(lock);
    if (!m_open || m_shut > 0 || m_interrupted) return {};
    if (!m_free.empty()) return LendFree();
    const std::string path = m_path;
    if (store::Database* db = OpenLent(lock, path)) return Lease(this, db);
    Lease given = WaitForOneGivenBack(lock);
    if (given || !ShutForACommit()) return given;
  }
}

bool SnapshotReaders::ShutForACommit() const {
  return m_open && !m_interrupted && m_shut > 0 && m_shutToTheSerialRoad == 0;
}

// The commit ends soon, and the readers open again at once: served under the lock meanwhile,
// each query would hold every save behind it, and the books asked during a shut were built
// there one after another.
void SnapshotReaders::WaitWhileShutForACommit(std::unique_lock<std::mutex>& lock) {
  if (!ShutForACommit()) return;
  ++m_waiting;
  m_idle.wait(lock, [this] { return !ShutForACommit(); });
  --m_waiting;
}

store::Database* SnapshotReaders::OpenLent(std::unique_lock<std::mutex>& lock, const std::string& path) {
  ++m_lent;
  const std::string key = m_key;
  const int pageCacheKiB = m_pageCacheKiB;
  lock.unlock();
  std::unique_ptr<store::Database> fresh = OpenOne(path, key, pageCacheKiB);
  lock.lock();
  if (!fresh) {
    --m_lent;
    m_idle.notify_all();
    return nullptr;
  }
  if (m_interrupted) fresh->Interrupt();
  store::Database* db = fresh.get();
  m_all.push_back(std::move(fresh));
  return db;
}

// The query that asks for an archive holds a lease already, so Shut cannot end (nor the
// connections be forgotten) while one is opened here, and one that has begun waits for this
// one too: what the query reads of the archive is what it holds before the change that
// shuts them. Sent to the serial road, a closed year's book held the writers' lock for the
// whole of its answer. It never waits for one given back:
// another holder might be waiting for this query's. An archive's connection lives for one
// query (Give closes it): kept free for each closed year asked, it would keep its pages
// beside the current year's, one more cache for each year and each query at once.
SnapshotReaders::Lease SnapshotReaders::TakeOn(const std::string& path) {
  KeepArchiveKey(path);  // the connection keys with it, the next query's too
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_open || m_interrupted) return {};
  store::Database* db = OpenLent(lock, path);
  if (!db) return {};
  return Lease(this, db);
}

// The attached file keeps no more pages than the connection's own (SQLite's default is
// 2,000 KiB whatever the connection's).
void SnapshotReaders::Attach(Lease& lease, const std::string& path, const std::string& alias) {
  store::Database& db = lease.db();
  std::string passphrase;
  int pageCacheKiB = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    passphrase = m_key;
    pageCacheKiB = m_pageCacheKiB;
  }
  const std::shared_ptr<const store::FileKey> key = KeepArchiveKey(path);
  if (key)
    db.Attach(path, alias, key->text());
  else
    db.Attach(path, alias, passphrase);
  try {
    db.SetPageCacheKiB(pageCacheKiB, alias);
  } catch (const store::DbError&) {
    Detach(lease, alias);
    throw;
  }
}

void SnapshotReaders::Detach(Lease& lease, const std::string& alias) {
  store::Database& db = lease.db();
  auto* refused = g_detachRefused.load();
  if ((refused && refused()) || !db.Detach(alias)) lease.m_keep = false;
}

// Asked each time, so that a file made anew since (another salt) gets its own key; while one
// is kept, the same file's comes back without a derivation.
std::shared_ptr<const store::FileKey> SnapshotReaders::KeepArchiveKey(const std::string& path) {
  std::string passphrase;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    passphrase = m_key;
  }
  std::shared_ptr<const store::FileKey> key = store::FileKey::Of(path, passphrase);
  if (key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open && m_shut == 0) m_archiveKeys[path] = key;
  }
  return key;
}

// Mutex held, a free connection there.
SnapshotReaders::Lease SnapshotReaders::LendFree() {
  ++m_lent;
  store::Database* db = m_free.back().db;
  m_free.pop_back();
  return Lease(this, db);
}

// A query that cannot open a connection (the process's files used up) waits for one of those
// lent to come back: on the serial road it would hold the writers' lock for the whole of its
// answer, and every save of every client would wait behind it. Empty when none is lent, or
// once the readers are shut, closed or interrupted.
SnapshotReaders::Lease SnapshotReaders::WaitForOneGivenBack(std::unique_lock<std::mutex>& lock) {
  const auto usable = [this] { return m_open && m_shut == 0 && !m_interrupted; };
  ++m_waiting;
  m_idle.wait(lock, [&] { return !m_free.empty() || m_lent == 0 || !usable(); });
  --m_waiting;
  if (m_free.empty() || !usable()) return {};
  return LendFree();
}

int SnapshotReaders::waiting() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_waiting;
}

// A query's transaction ends here at the latest: an open read transaction would hold its
// snapshot, and the log behind it, for as long as the connection sits idle.
void SnapshotReaders::Give(store::Database* db, bool keep) {
  db->Rollback();
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!keep || db->path() != m_path) {
    const auto own = std::find_if(m_all.begin(), m_all.end(), [db](const auto& held) { return held.get() == db; });
    std::unique_ptr<store::Database> unkept = std::move(*own);
    m_all.erase(own);
    lock.unlock();
    unkept.reset();
    lock.lock();
  } else {
    m_free.push_back({db, std::chrono::steady_clock::now()});
  }
  --m_lent;
  m_idle.notify_all();
}

void SnapshotReaders::Forget() {
  m_free.clear();
  m_all.clear();
  m_archiveKeys.clear();
}

// The connections are taken out of the free list while their pages go (counted as lent, so
// that Shut and Close wait for them) and put back at its front, where the next query takes
// them last.
std::size_t SnapshotReaders::ReleaseUnused(std::chrono::steady_clock::duration worked,
                                           std::chrono::steady_clock::duration unused) {
  std::vector<store::Database*> idle;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    for (Free& f : m_free) f.passedOver += std::min(worked, now - f.since);
    const auto stays = std::stable_partition(m_free.begin(), m_free.end(),
                                             [&](const Free& f) { return f.released || f.passedOver < unused; });
    for (auto it = stays; it != m_free.end(); ++it) idle.push_back(it->db);
    m_free.erase(stays, m_free.end());
    m_lent += static_cast<int>(idle.size());
  }
  std::size_t released = 0;
  for (store::Database* db : idle) {
    const long long held = db->cacheBytes();
    db->ReleaseCache();
    released += static_cast<std::size_t>(std::max(0LL, held - db->cacheBytes()));
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto now = std::chrono::steady_clock::now();
  std::vector<Free> back;
  for (store::Database* db : idle) back.push_back({db, now, {}, true});
  m_free.insert(m_free.begin(), back.begin(), back.end());
  m_lent -= static_cast<int>(idle.size());
  m_idle.notify_all();
  return released;
}

// Counted shut before it waits: no connection is lent from then on, and the wait ends with
// the queries at work now.
SnapshotReaders::ShutHold SnapshotReaders::Shut(WhileShut meanwhile) {
  std::unique_lock<std::mutex> lock(m_mutex);
  CountShut(meanwhile);
  if (m_lent > 0) {
    if (auto* hook = g_shutWaits.load()) hook();
    m_idle.wait(lock, [this] { return m_lent == 0; });
  }
  Forget();
  return ShutHold(this, meanwhile);
}

SnapshotReaders::ShutHold SnapshotReaders::ShutIfNoneLent(WhileShut meanwhile) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_lent > 0) return {};
  CountShut(meanwhile);
  Forget();
  return ShutHold(this, meanwhile);
}

void SnapshotReaders::CountShut(WhileShut meanwhile) {
  ++m_shut;
  if (meanwhile == WhileShut::kQueriesTakeTheSerialRoad) ++m_shutToTheSerialRoad;
  m_idle.notify_all();
}

void SnapshotReaders::EndShut(WhileShut meanwhile) {
  std::lock_guard<std::mutex> lock(m_mutex);
  --m_shut;
  if (meanwhile == WhileShut::kQueriesTakeTheSerialRoad) --m_shutToTheSerialRoad;
  m_idle.notify_all();
}

void SnapshotReaders::SendQueriesToTheSerialRoad() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_shutToTheSerialRoad;
  m_idle.notify_all();
}

void SnapshotReaders::Interrupt() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_interrupted = true;
  for (const auto& db : m_all) db->Interrupt();
  m_idle.notify_all();
}

void SnapshotReaders::Close() {
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_open = false;
    m_idle.notify_all();
    m_idle.wait(lock, [this] { return m_lent == 0; });
    Forget();
  }
  JoinKeyingThread();
}

}  // namespace velk::server
