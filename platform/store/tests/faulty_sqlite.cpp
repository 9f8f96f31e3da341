// The faults of faulty_sqlite.h: SQLite's allocator wrapped from the program's start, and a
// file system over the default one whose files read through the base's methods with a read
// of its own.
#define SQLITE_HAS_CODEC 1
#include "platform/store/tests/faulty_sqlite.h"

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/kept_page_cache.h"

namespace velk::store::testing {
namespace {

sqlite3_mem_methods g_baseMemory;
std::atomic<long> g_allocations{0};
std::atomic<long> g_failAt{0};

// True for an allocation that is to fail.
bool Failing() {
  const long n = ++g_allocations;
  const long from = g_failAt.load();
  return from != 0 && n >= from;
}

void* Malloc(int bytes) { return Failing() ? nullptr : g_baseMemory.xMalloc(bytes); }
void* Realloc(void* p, int bytes) { return Failing() ? nullptr : g_baseMemory.xRealloc(p, bytes); }

// Before main, so before SQLite's first use: sqlite3_config is refused after it.
const bool g_memoryWrapped = [] {
  if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_baseMemory) != SQLITE_OK) return false;
  sqlite3_mem_methods wrapped = g_baseMemory;
  wrapped.xMalloc = Malloc;
  wrapped.xRealloc = Realloc;
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &wrapped) == SQLITE_OK;
}();

std::mutex g_misreadMutex;
std::string g_misreadName;
std::int64_t g_misreadAt = -1;

sqlite3_vfs* g_baseVfs = nullptr;
sqlite3_vfs g_misreading;
const sqlite3_io_methods* g_baseMethods = nullptr;
sqlite3_io_methods g_methods;

// The file a sqlite3_file belongs to: its name, kept beside it by Open.
struct Named {
  sqlite3_file* file;
  std::string name;
};
std::mutex g_namesMutex;
std::vector<Named> g_names;

// Where in a read of the file the byte to misread lies, taking it; -1 when not in this read.
int MisreadAt(sqlite3_file* f, int bytes, sqlite3_int64 offset) {
  std::lock_guard<std::mutex> lock(g_misreadMutex);
  if (g_misreadAt < offset || g_misreadAt >= offset + bytes) return -1;
  std::lock_guard<std::mutex> names(g_namesMutex);
  for (const Named& n : g_names) {
    if (n.file != f || !n.name.ends_with(g_misreadName)) continue;
    const int at = static_cast<int>(g_misreadAt - offset);
    g_misreadAt = -1;
    return at;
  }
  return -1;
}

int Read(sqlite3_file* f, void* buffer, int bytes, sqlite3_int64 offset) {
  const int rc = g_baseMethods->xRead(f, buffer, bytes, offset);
  if (rc != SQLITE_OK) return rc;
  if (const int at = MisreadAt(f, bytes, offset); at >= 0) static_cast<unsigned char*>(buffer)[at] ^= 0x5a;
  return rc;
}

int Close(sqlite3_file* f) {
  {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    std::erase_if(g_names, [&](const Named& n) { return n.file == f; });
  }
  return g_baseMethods->xClose(f);
}

// Whether a file of that name is to be misread: only such a file takes this layer's methods,
// every other keeps the base's (the page tracker knows a main file by its methods).
bool ToBeMisread(const char* name) {
  std::lock_guard<std::mutex> lock(g_misreadMutex);
  return g_misreadAt >= 0 && std::string_view(name).ends_with(g_misreadName);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  const int rc = g_baseVfs->xOpen(g_baseVfs, name, f, flags, outFlags);
  if (rc != SQLITE_OK || !f->pMethods || !name || !ToBeMisread(name)) return rc;
  std::lock_guard<std::mutex> lock(g_namesMutex);
  if (!g_baseMethods) {
    g_baseMethods = f->pMethods;
    g_methods = *f->pMethods;
    g_methods.xRead = Read;
    g_methods.xClose = Close;
  }
  if (f->pMethods != g_baseMethods) return rc;  // another kind of file: left as the base made it
  f->pMethods = &g_methods;
  g_names.push_back({f, name});
  return rc;
}

void InstallMisreading() {
  static const bool installed = [] {
    store::detail::InstallKeptPageCache();  // SQLite takes no settings once a file system is added
    g_baseVfs = sqlite3_vfs_find(nullptr);
    if (!g_baseVfs) return false;
    g_misreading = *g_baseVfs;
    g_misreading.zName = "velk-misreading";
    g_misreading.pNext = nullptr;
    g_misreading.xOpen = Open;
    return sqlite3_vfs_register(&g_misreading, 1) == SQLITE_OK;
  }();
  if (!installed) std::abort();
}

}  // namespace

void FailSqliteAllocationsFrom(long n) {
  if (!g_memoryWrapped) std::abort();
  g_failAt.store(0);
  g_allocations.store(0);
  g_failAt.store(n);
}

long SqliteAllocationsSince() { return g_allocations.load(); }

void MisreadOnce(const std::string& nameEnd, std::int64_t offset) {
  InstallMisreading();
  std::lock_guard<std::mutex> lock(g_misreadMutex);
  g_misreadName = nameEnd;
  g_misreadAt = offset;
}

bool MisreadPending() {
  std::lock_guard<std::mutex> lock(g_misreadMutex);
  return g_misreadAt >= 0;
}

}  // namespace velk::store::testing
