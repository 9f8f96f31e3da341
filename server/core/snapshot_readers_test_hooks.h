// Test seam of SnapshotReaders (snapshot_readers.h); a program that never sets it runs the
// readers as they ship.
#pragma once

namespace velk::server::detail {

// Called on the thread that keys connections ahead, right before it closes one it opened
// while the readers were shut or closed and so does not keep. Null: nothing is called.
void SetBeforeUnkeptReaderClosesHook(void (*hook)());
// Asked before each connection is opened: true makes the open fail, as when the process's
// files are used up. Null: every open is tried.
void SetReaderOpensRefusedHook(bool (*refused)());
// Called on the thread that shuts the readers when it begins to wait for the connections
// lent to come back. Null: nothing is called.
void SetShutWaitsHook(void (*hook)());
// Asked before a connection detaches an archive attached for a query: true leaves it
// attached, as when SQLite refuses the detach. Null: every detach is tried.
void SetReaderDetachRefusedHook(bool (*refused)());

}  // namespace velk::server::detail
