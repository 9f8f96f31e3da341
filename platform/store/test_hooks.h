// What the store's tests may switch in it, to stand in for timing they cannot force and to
// show that a check of theirs sees the fault it is written for. No program calls these: a
// program that never calls them runs the store as it ships.
#pragma once

#include "platform/store/kept_page_cache.h"

namespace velk::store::detail {

// Called on the thread that gives the write lock of a database's write-ahead log back, right
// after it is given back and before the page-writes tracker has noted it (page_writes.h):
// where that thread may be paused while another takes the lock. Null: nothing is called.
void SetAfterWriteLockReleaseHook(void (*hook)());

// The versions the kept page cache's install judges (kept_page_cache.h) in place of the
// running library's: called before the process's first open of a database; false once the
// install has judged.
bool JudgeSqliteVersionsAs(const SqliteVersions& versions);

// On: a kept cache hands back every page it holds without asking whether a commit has
// written it since, as a cache with a broken check would.
void HandKeptPagesBackUnchecked(bool unchecked);

}  // namespace velk::store::detail
