// What a connection and the statements it lends share: marks any thread may set or read,
// which outlive the connection's handle (a statement may be given back after Close).
#pragma once

#include <atomic>

namespace velk::store::detail {

struct ConnectionMarks {
  // Database::Interrupt: no statement of an open transaction runs any more.
  std::atomic<bool> interrupted{false};
  // A failure after which the connection's pages in memory may no longer be what its file
  // holds: SQLite ended the transaction on a write or a sync the disk refused, or on memory
  // running out, without being able to put back what it had changed (a journal whose sync
  // failed still has no valid header, so its rollback puts back nothing, and the changed
  // pages stay in the cache as if read from the file); or a commit or a rollback failed.
  std::atomic<bool> outOfStep{false};
};

// Whether a failure of that result code (primary or extended) may leave the pages out of
// step: an I/O error, a full disk, memory run out.
bool LeavesPagesOutOfStep(int code);

}  // namespace velk::store::detail
