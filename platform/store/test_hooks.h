// What the store's tests may switch in it, to stand in for timing they cannot force and to
// show that a check of theirs sees the fault it is written for. No program calls these: a
// program that never calls them runs the store as it ships.
#pragma once

namespace velk::store::detail {

// Called on the thread that gives the write lock of a database's write-ahead log back, right
// after it is given back and before the page-writes tracker has noted it (page_writes.h):
// where that thread may be paused while another takes the lock. Null: nothing is called.
void SetAfterWriteLockReleaseHook(void (*hook)());

}  // namespace velk::store::detail
