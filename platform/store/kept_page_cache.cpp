// The kept page cache; see kept_page_cache.h.
//
// Each page of a kept cache carries a tag after SQLite's own extra bytes: the cache's
// transaction generation it was last handed out in, and the reader's horizon when it was
// read. SQLite empties a cache with xTruncate(1); a kept cache then only starts a new
// generation. A truncation that leaves pages below the limit (one held while the cache is
// emptied) is SQLite's own, done as SQLite does it.
#define SQLITE_HAS_CODEC 1
#include "platform/store/kept_page_cache.h"

#include <sqlcipher/sqlite3.h>

#include <mutex>
#include <new>
#include <optional>

#include "platform/store/page_writes.h"
#include "platform/store/sqlite_process.h"
#include "platform/store/test_hooks.h"

namespace velk::store::detail {
namespace {

sqlite3_pcache_methods2 g_base;  // SQLite's own page cache
thread_local std::shared_ptr<KeptPages> t_keep;
std::atomic<bool> g_unchecked{false};  // tests only: see test_hooks.h

// What the install judged and said; written once, by the install.
std::mutex g_judgeMutex;
bool g_judged = false;
std::optional<SqliteVersions> g_judgeAs;  // tests only: see test_hooks.h
std::string g_notice;

const SqliteVersions kProven = {3015002, "3.4.1"};

struct Tag {
  std::uint64_t generation;
  std::uint64_t horizon;
};

struct Cache {
  sqlite3_pcache* base = nullptr;
  int tagOffset = 0;
  std::shared_ptr<KeptPages> kept;  // null: an ordinary cache
  std::uint64_t generation = 1;
};

Cache* Of(sqlite3_pcache* p) { return reinterpret_cast<Cache*>(p); }
Tag* TagOf(const Cache* c, sqlite3_pcache_page* page) {
  return reinterpret_cast<Tag*>(static_cast<char*>(page->pExtra) + c->tagOffset);
}

int Init(void*) { return g_base.xInit ? g_base.xInit(g_base.pArg) : SQLITE_OK; }
void Shutdown(void*) {
  if (g_base.xShutdown) g_base.xShutdown(g_base.pArg);
}

sqlite3_pcache* Create(int pageBytes, int extraBytes, int purgeable) {
  auto* c = new (std::nothrow) Cache;
  if (!c) return nullptr;
  if (purgeable && t_keep) c->kept = t_keep;
  c->tagOffset = (extraBytes + 7) / 8 * 8;
  c->base = g_base.xCreate(pageBytes, c->kept ? c->tagOffset + static_cast<int>(sizeof(Tag)) : extraBytes, purgeable);
  if (!c->base) {
    delete c;
    return nullptr;
  }
  return reinterpret_cast<sqlite3_pcache*>(c);
}

void Cachesize(sqlite3_pcache* p, int pages) { g_base.xCachesize(Of(p)->base, pages); }
int Pagecount(sqlite3_pcache* p) { return g_base.xPagecount(Of(p)->base); }

sqlite3_pcache_page* Fetch(sqlite3_pcache* p, unsigned key, int create) {
  Cache* c = Of(p);
  if (!c->kept) return g_base.xFetch(c->base, key, create);
  if (sqlite3_pcache_page* page = g_base.xFetch(c->base, key, 0)) {
    Tag* tag = TagOf(c, page);
    if (tag->generation == c->generation) return page;
    const PageWrites* writes = c->kept->writes.load();
    if (writes && (writes->LastWrite(key) <= tag->horizon || g_unchecked.load(std::memory_order_relaxed))) {
      tag->generation = c->generation;
      return page;
    }
    g_base.xUnpin(c->base, page, 1);  // changed since: SQLite reads it again
  }
  sqlite3_pcache_page* page = g_base.xFetch(c->base, key, create);
  if (page) *TagOf(c, page) = {c->generation, c->kept->horizon.load()};
  return page;
}

void Unpin(sqlite3_pcache* p, sqlite3_pcache_page* page, int discard) { g_base.xUnpin(Of(p)->base, page, discard); }
void Rekey(sqlite3_pcache* p, sqlite3_pcache_page* page, unsigned from, unsigned to) {
  g_base.xRekey(Of(p)->base, page, from, to);
}

void Truncate(sqlite3_pcache* p, unsigned limit) {
  Cache* c = Of(p);
  if (c->kept && limit <= 1) {
    ++c->generation;
    return;
  }
  g_base.xTruncate(c->base, limit);
}

void Destroy(sqlite3_pcache* p) {
  Cache* c = Of(p);
  g_base.xDestroy(c->base);
  delete c;
}

void Shrink(sqlite3_pcache* p) { g_base.xShrink(Of(p)->base); }

// SQLCipher says its version only to a connection: one on an empty database in memory,
// closed again, and SQLite shut down after it, so that it can still be configured.
std::string CipherVersionBeforeFirstUse() {
  std::string version;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* pragma = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &pragma, nullptr) == SQLITE_OK &&
        sqlite3_step(pragma) == SQLITE_ROW && sqlite3_column_text(pragma, 0))
      version = reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0));
    sqlite3_finalize(pragma);
  }
  sqlite3_close(db);
  sqlite3_shutdown();
  return version;
}

std::string VersionText(const SqliteVersions& v) {
  return "SQLite " + std::to_string(v.library / 1000000) + "." + std::to_string(v.library / 1000 % 1000) + "." +
         std::to_string(v.library % 1000) + " with SQLCipher " + (v.cipher.empty() ? "?" : v.cipher);
}

std::string UnprovenNotice(const SqliteVersions& running) {
  return VersionText(running) + " is not what the kept page cache was proven on (" + VersionText(kProven) +
         "): SQLite's own page cache serves, and a query reads every page again after a save";
}

constexpr const char* kSqliteInUseNotice =
    "SQLite was in use before the store could set its page cache: SQLite's own page cache serves, and a query reads "
    "every page again after a save";

// Before SQLite's first use: the versions of the running library, or those a test named.
SqliteVersions JudgedVersions() {
  std::lock_guard<std::mutex> lock(g_judgeMutex);
  g_judged = true;
  if (g_judgeAs) return *g_judgeAs;
  return {sqlite3_libversion_number(), CipherVersionBeforeFirstUse()};
}

bool Install() {
  ConfigureSqliteForTheProcess();  // it too must come before SQLite's first use
  // Refused once SQLite has been used: nothing can be installed then.
  if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &g_base) != SQLITE_OK || !g_base.xCreate) {
    g_notice = kSqliteInUseNotice;
    return false;
  }
  const SqliteVersions running = JudgedVersions();
  if (!KeptPageCacheProvenOn(running)) {
    g_notice = UnprovenNotice(running);
    return false;
  }
  static const sqlite3_pcache_methods2 kept = {1,     nullptr, Init,  Shutdown, Create,  Cachesize, Pagecount,
                                               Fetch, Unpin,   Rekey, Truncate, Destroy, Shrink};
  const bool cache = sqlite3_config(SQLITE_CONFIG_PCACHE2, &kept) == SQLITE_OK;
  return InstallPageWritesShim() && cache;
}

}  // namespace

bool KeptPageCacheProvenOn(const SqliteVersions& versions) {
  return versions.library == kProven.library && versions.cipher == kProven.cipher;
}

void KeptPages::Advance() {
  if (const PageWrites* w = writes.load()) horizon.store(w->Settled());
}

bool InstallKeptPageCache() {
  static const bool installed = Install();
  return installed;
}

bool JudgeSqliteVersionsAs(const SqliteVersions& versions) {
  std::lock_guard<std::mutex> lock(g_judgeMutex);
  if (g_judged) return false;
  g_judgeAs = versions;
  return true;
}

void HandKeptPagesBackUnchecked(bool unchecked) { g_unchecked.store(unchecked); }

KeepCachesMadeHere::KeepCachesMadeHere(std::shared_ptr<KeptPages> kept) : previous_(std::move(t_keep)) {
  t_keep = std::move(kept);
}

KeepCachesMadeHere::~KeepCachesMadeHere() { t_keep = std::move(previous_); }

}  // namespace velk::store::detail

namespace velk::store {

std::string KeptPageCacheNotice() {
  detail::InstallKeptPageCache();  // what it found is known once it has run
  return detail::g_notice;
}

}  // namespace velk::store
