// The failing syncs of failing_syncs.h: a file system over the process's default one that
// hands every call on to it, gives each log and master journal it opens the base's methods
// with its own sync in place, and fails the folder's sync of a deletion by deleting without
// it; and the credential files' folder synced through their writer's test seam.
#include "server/testing/failing_syncs.h"

#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/store/kept_page_cache.h"
#include "server/core/credential_file_test_hooks.h"

namespace velk::testing {
namespace {

constexpr int kKinds = 4;

std::atomic<int> g_toFail[kKinds];
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_failing;

// True when a failure of the kind is to come, counting it as met.
bool TakeAFailure(SyncOf kind) {
  std::atomic<int>& toFail = g_toFail[static_cast<int>(kind)];
  int left = toFail.load();
  while (left > 0 && !toFail.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

// The methods of the files of one kind: the base's first methods for such a file, with the
// sync that fails. A file whose methods differ from those (another locking style) is left
// as the base made it.
template <SyncOf kKind>
struct FilesOf {
  static inline std::mutex mutex;
  static inline const sqlite3_io_methods* base = nullptr;
  static inline sqlite3_io_methods failing;

  static int SyncOrFail(sqlite3_file* f, int flags) {
    if (TakeAFailure(kKind)) return SQLITE_IOERR_FSYNC;
    return base->xSync(f, flags);
  }
  // The file is the base's own, of its size: only its methods are swapped.
  static void Adopt(sqlite3_file* f) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!base) {
      base = f->pMethods;
      failing = *f->pMethods;
      failing.xSync = SyncOrFail;
    }
    if (f->pMethods == base) f->pMethods = &failing;
  }
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  const int rc = g_base->xOpen(g_base, name, f, flags, outFlags);
  if (rc != SQLITE_OK || !f->pMethods) return rc;
  if (flags & SQLITE_OPEN_WAL) FilesOf<SyncOf::kLog>::Adopt(f);
  if (flags & SQLITE_OPEN_MASTER_JOURNAL) FilesOf<SyncOf::kMasterJournal>::Adopt(f);
  return rc;
}

// The file is gone when the folder's sync fails, as the base would leave it.
int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  if (!syncFolder || !TakeAFailure(SyncOf::kFolderAfterDelete)) return g_base->xDelete(g_base, name, syncFolder);
  const int rc = g_base->xDelete(g_base, name, 0);
  return rc == SQLITE_OK ? SQLITE_IOERR_DIR_FSYNC : rc;
}

int SyncFolderOrFail(int fd) {
  if (!TakeAFailure(SyncOf::kCredentialFolder)) return ::fsync(fd);
  errno = EIO;
  return -1;
}

void Install() {
  static const bool installed = [] {
    server::detail::SetCredentialFolderSyncHook(SyncFolderOrFail);
    store::detail::InstallKeptPageCache();  // SQLite takes no settings once a file system is added
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base) return false;
    g_failing = *g_base;
    g_failing.zName = "velk-failing-syncs";
    g_failing.pNext = nullptr;
    g_failing.xOpen = Open;
    g_failing.xDelete = Delete;
    return sqlite3_vfs_register(&g_failing, 1) == SQLITE_OK;
  }();
  if (!installed) std::abort();
}

}  // namespace

void FailTheNextSyncs(SyncOf kind, int count) {
  Install();
  g_toFail[static_cast<int>(kind)].store(count);
}

int SyncFailuresToCome(SyncOf kind) { return g_toFail[static_cast<int>(kind)].load(); }

}  // namespace velk::testing
