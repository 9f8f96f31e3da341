// The failing log syncs of failing_log_sync.h: a file system over the process's default one
// that hands every call on to it, and gives each write-ahead log it opens the base's methods
// with its own sync in place.
#include "server/core/tests/failing_log_sync.h"

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/store/kept_page_cache.h"

namespace velk::testing {
namespace {

std::atomic<int> g_toFail{0};
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_failing;
std::mutex g_methodsMutex;
const sqlite3_io_methods* g_baseLogMethods = nullptr;  // the base's methods for a log
sqlite3_io_methods g_logMethods;

int SyncOrFail(sqlite3_file* f, int flags) {
  int left = g_toFail.load();
  while (left > 0 && !g_toFail.compare_exchange_weak(left, left - 1)) {
  }
  if (left > 0) return SQLITE_IOERR_FSYNC;
  return g_baseLogMethods->xSync(f, flags);
}

// The file is the base's own, of its size: only its methods are swapped, and a log whose
// methods differ from the first log's (another locking style) is left as the base made it.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  const int rc = g_base->xOpen(g_base, name, f, flags, outFlags);
  if (rc != SQLITE_OK || !f->pMethods || !(flags & SQLITE_OPEN_WAL)) return rc;
  std::lock_guard<std::mutex> lock(g_methodsMutex);
  if (!g_baseLogMethods) {
    g_baseLogMethods = f->pMethods;
    g_logMethods = *f->pMethods;
    g_logMethods.xSync = SyncOrFail;
  }
  if (f->pMethods == g_baseLogMethods) f->pMethods = &g_logMethods;
  return rc;
}

void Install() {
  static const bool installed = [] {
    store::detail::InstallKeptPageCache();  // SQLite takes no settings once a file system is added
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base) return false;
    g_failing = *g_base;
    g_failing.zName = "velk-failing-log-sync";
    g_failing.pNext = nullptr;
    g_failing.xOpen = Open;
    return sqlite3_vfs_register(&g_failing, 1) == SQLITE_OK;
  }();
  if (!installed) std::abort();
}

}  // namespace

void FailTheNextLogSyncs(int count) {
  Install();
  g_toFail.store(count);
}

int LogSyncFailuresToCome() { return g_toFail.load(); }

}  // namespace velk::testing
