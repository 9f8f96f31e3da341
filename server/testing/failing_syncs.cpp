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
#include <string_view>

#include "platform/store/kept_page_cache.h"
#include "server/core/credential_file_test_hooks.h"

namespace velk::testing {
namespace {

constexpr int kKinds = 6;

std::atomic<int> g_toPass[kKinds];
std::atomic<int> g_toFail[kKinds];
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_failing;

// Takes one of the count, true when there was one left.
bool TakeOne(std::atomic<int>& count) {
  int left = count.load();
  while (left > 0 && !count.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

// True when a failure of the kind is to come, counting it as met; a sync still to pass
// first is counted as passed.
bool TakeAFailure(SyncOf kind) {
  if (TakeOne(g_toPass[static_cast<int>(kind)])) return false;
  return TakeOne(g_toFail[static_cast<int>(kind)]);
}

// An archive is the only database file of the folder named by four digits and ".db".
bool IsArchive(const char* name) {
  if (!name) return false;
  const std::string_view path(name);
  const std::size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return file.size() == 7 && file.ends_with(".db") &&
         file.substr(0, 4).find_first_not_of("0123456789") == std::string_view::npos;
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
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) FilesOf<SyncOf::kJournal>::Adopt(f);
  // Current.db keeps the base's methods: its readers learn of its writes from them.
  if ((flags & SQLITE_OPEN_MAIN_DB) && IsArchive(name)) FilesOf<SyncOf::kArchive>::Adopt(f);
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

void FailTheNextSyncs(SyncOf kind, int count, int passing) {
  Install();
  // The syncs to pass go in first: a sync of another thread between the two stores would
  // otherwise find the failures without them, and fail early.
  g_toPass[static_cast<int>(kind)].store(passing);
  g_toFail[static_cast<int>(kind)].store(count);
}

int SyncFailuresToCome(SyncOf kind) { return g_toFail[static_cast<int>(kind)].load(); }

}  // namespace velk::testing
