// PageWrites and the file-system shim that feeds it; see page_writes.h.
//
// The shim hands every call on to the file system it was installed over and only looks at
// three things: the bytes written to a write-ahead log (its frames' headers), the release of
// a database's log write lock (the first of the shared-memory locks) and the opening of a
// rollback journal. The log's layout: a header of 32 bytes, then frames of a 24-byte header
// (the page number first, big-endian) and the page.
#define SQLITE_HAS_CODEC 1
#include "platform/store/page_writes.h"

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/store/test_hooks.h"

namespace velk::store::detail {
namespace {

constexpr std::int64_t kLogHeaderBytes = 32, kFrameHeaderBytes = 24;
constexpr int kWriteLock = 0;  // the log's write lock among the shared-memory locks

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

PageWrites::PageWrites()
    : chunks_(static_cast<std::uint64_t**>(std::calloc(kChunks, sizeof(std::uint64_t*))), &std::free) {
  if (!chunks_) std::abort();
}

PageWrites::~PageWrites() {
  for (std::uint32_t i = 0; i < kChunks; ++i) std::free(chunks_.get()[i]);
}

PageWrites* PageWrites::Of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return nullptr;
  using Identity = std::pair<dev_t, ino_t>;
  static auto* const mutex = new std::mutex;                                 // never destroyed either
  static auto* files = new std::map<Identity, std::unique_ptr<PageWrites>>;  // never freed: shim files use them
  std::lock_guard<std::mutex> lock(*mutex);
  std::unique_ptr<PageWrites>& file = (*files)[Identity(st.st_dev, st.st_ino)];
  if (!file) file = std::make_unique<PageWrites>();
  return file.get();
}

std::uint64_t PageWrites::LastWrite(std::uint32_t page) const {
  const std::uint64_t floor = floor_.load();
  if (page >= (std::uint32_t{1} << 31)) return sequence_.load();
  std::uint64_t* chunk = std::atomic_ref<std::uint64_t*>(chunks_.get()[page >> kChunkBits]).load();
  if (!chunk) return floor;
  return std::max(floor, std::atomic_ref<std::uint64_t>(chunk[page & ((1u << kChunkBits) - 1)]).load());
}

// Settled only grows: a late note of an earlier release never takes back a later one's.
void PageWrites::WriteLockReleased(std::uint64_t writtenBefore) {
  std::uint64_t settled = settled_.load();
  while (settled < writtenBefore && !settled_.compare_exchange_weak(settled, writtenBefore)) {
  }
}

void PageWrites::PageWritten(std::uint32_t page) {
  if (page == 0 || page >= (std::uint32_t{1} << 31)) {
    WrittenOutsideTheLog();
    return;
  }
  std::atomic_ref<std::uint64_t*> slot(chunks_.get()[page >> kChunkBits]);
  std::uint64_t* chunk = slot.load();
  if (!chunk) {
    auto* made = static_cast<std::uint64_t*>(std::calloc(std::size_t{1} << kChunkBits, sizeof(std::uint64_t)));
    if (!made) {
      WrittenOutsideTheLog();
      return;
    }
    if (slot.compare_exchange_strong(chunk, made))
      chunk = made;
    else
      std::free(made);  // another writer made it first: chunk holds theirs
  }
  std::atomic_ref<std::uint64_t>(chunk[page & ((1u << kChunkBits) - 1)]).store(++sequence_);
}

// A page number split over two writes (SQLite cuts a write at a sync point) cannot be read:
// that frame then counts as a write of every page.
void PageWrites::LogWritten(std::int64_t offset, const void* data, int bytes) {
  const std::int64_t frame = kFrameHeaderBytes + pageSize_.load();
  if (frame == kFrameHeaderBytes) {
    WrittenOutsideTheLog();
    return;
  }
  const std::int64_t end = offset + bytes;
  const std::int64_t first = std::max(offset, kLogHeaderBytes);
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::int64_t h = kLogHeaderBytes + (first - kLogHeaderBytes) / frame * frame; h < end; h += frame) {
    if (h + 4 <= offset) continue;
    if (h >= offset && h + 4 <= end)
      PageWritten(BigEndian32(p + (h - offset)));
    else
      WrittenOutsideTheLog();
  }
}

namespace {

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_shim;
std::atomic<void (*)()> g_afterWriteLockRelease{nullptr};

// A file of the shim: its own header, then the base file system's file.
struct ShimFile {
  sqlite3_file head;
  PageWrites* log;   // set on a write-ahead log
  PageWrites* main;  // set on a main database file
  sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* Shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* Base(sqlite3_file* f) { return Shim(f)->base(); }

int Close(sqlite3_file* f) { return Base(f)->pMethods->xClose(Base(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Base(f)->pMethods->xRead(Base(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (Shim(f)->log) Shim(f)->log->LogWritten(off, buf, n);
  return Base(f)->pMethods->xWrite(Base(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Base(f)->pMethods->xTruncate(Base(f), size); }
int Sync(sqlite3_file* f, int flags) { return Base(f)->pMethods->xSync(Base(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Base(f)->pMethods->xFileSize(Base(f), size); }
int Lock(sqlite3_file* f, int lock) { return Base(f)->pMethods->xLock(Base(f), lock); }
int Unlock(sqlite3_file* f, int lock) { return Base(f)->pMethods->xUnlock(Base(f), lock); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Base(f)->pMethods->xCheckReservedLock(Base(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Base(f)->pMethods->xFileControl(Base(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Base(f)->pMethods->xSectorSize(Base(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Base(f)->pMethods->xDeviceCharacteristics(Base(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return Base(f)->pMethods->xShmMap(Base(f), region, size, extend, p);
}
// The frames a release of the write lock settles are those written before it, counted while
// the lock is still held: once it is free the writer may begin its next transaction, and the
// thread giving it back (a reader's or a checkpoint's, not only the writer's) may be paused
// for as long as that transaction writes.
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  const int released = SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE;
  PageWrites* const main = Shim(f)->main;
  const bool releasesWriteLock =
      main && (flags & released) == released && offset <= kWriteLock && kWriteLock < offset + n;
  const std::uint64_t writtenBefore = releasesWriteLock ? main->Written() : 0;
  const int rc = Base(f)->pMethods->xShmLock(Base(f), offset, n, flags);
  if (releasesWriteLock) {
    if (void (*hook)() = g_afterWriteLockRelease.load()) hook();
    main->WriteLockReleased(writtenBefore);
  }
  return rc;
}
void ShmBarrier(sqlite3_file* f) { Base(f)->pMethods->xShmBarrier(Base(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Base(f)->pMethods->xShmUnmap(Base(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return Base(f)->pMethods->xFetch(Base(f), off, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Base(f)->pMethods->xUnfetch(Base(f), off, p); }

// The base file system's files are of version 3 (unix), so are the shim's. Methods its file
// has not got are never called through the shim: SQLite asks the version first.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

// The path of the database a journal or log belongs to: its own name without the suffix.
std::string WithoutSuffix(const char* name, const char* suffix) {
  const std::string s(name);
  const std::size_t n = std::strlen(suffix);
  return s.size() > n && s.compare(s.size() - n, n, suffix) == 0 ? s.substr(0, s.size() - n) : s;
}

// A log or journal whose database cannot be looked at is not opened: its writes would reach
// no tracker, and the readers of that database would keep pages they changed. A main file
// without a tracker only leaves its own connection's releases unnoted, which settles less.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* shim = Shim(f);
  shim->head.pMethods = nullptr;
  shim->log = shim->main = nullptr;
  const int rc = g_base->xOpen(g_base, name, shim->base(), flags, outFlags);
  if (rc != SQLITE_OK || !shim->base()->pMethods) return rc;
  PageWrites* writtenOutside = nullptr;
  if (name && (flags & SQLITE_OPEN_WAL)) shim->log = PageWrites::Of(WithoutSuffix(name, "-wal"));
  if (name && (flags & SQLITE_OPEN_MAIN_DB)) shim->main = PageWrites::Of(name);
  if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL)) writtenOutside = PageWrites::Of(WithoutSuffix(name, "-journal"));
  if (name && (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) && !shim->log && !writtenOutside) {
    shim->base()->pMethods->xClose(shim->base());
    return SQLITE_CANTOPEN;
  }
  if (writtenOutside) writtenOutside->WrittenOutsideTheLog();
  shim->head.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_base->xFullPathname(g_base, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int micros) { return g_base->xSleep(g_base, micros); }
int CurrentTime(sqlite3_vfs*, double* now) { return g_base->xCurrentTime(g_base, now); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return g_base->xCurrentTimeInt64(g_base, now); }
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
  return g_base->xSetSystemCall(g_base, name, p);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) { return g_base->xGetSystemCall(g_base, name); }
const char* NextSystemCall(sqlite3_vfs*, const char* name) { return g_base->xNextSystemCall(g_base, name); }

}  // namespace

void SetAfterWriteLockReleaseHook(void (*hook)()) { g_afterWriteLockRelease.store(hook); }

PageWrites* PageWritesOfMainFile(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      file->pMethods != &kMethods)
    return nullptr;
  return Shim(file)->main;
}

bool InstallPageWritesShim() {
  static const bool installed = [] {
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base || g_base->iVersion < 3) return false;
    g_shim = *g_base;
    g_shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_base->szOsFile;
    g_shim.zName = "velk-page-writes";
    g_shim.pNext = nullptr;
    g_shim.xOpen = Open;
    g_shim.xDelete = Delete;
    g_shim.xAccess = Access;
    g_shim.xFullPathname = FullPathname;
    g_shim.xDlOpen = DlOpen;
    g_shim.xDlError = DlError;
    g_shim.xDlSym = DlSym;
    g_shim.xDlClose = DlClose;
    g_shim.xRandomness = Randomness;
    g_shim.xSleep = Sleep;
    g_shim.xCurrentTime = CurrentTime;
    g_shim.xGetLastError = GetLastError;
    g_shim.xCurrentTimeInt64 = CurrentTimeInt64;
    g_shim.xSetSystemCall = SetSystemCall;
    g_shim.xGetSystemCall = GetSystemCall;
    g_shim.xNextSystemCall = NextSystemCall;
    return sqlite3_vfs_register(&g_shim, 1) == SQLITE_OK;
  }();
  return installed;
}

}  // namespace velk::store::detail
