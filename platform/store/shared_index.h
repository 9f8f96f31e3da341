// What the write-ahead log beside a file is, as its shared index (the "-shm" beside the file)
// says of it. The process that writes a log keeps that index in step with it in memory that
// the system writes back into the file, so a writer killed or crashed leaves an index that
// names its log: the log's salts (which SQLite draws afresh each time the log starts again)
// in both copies of the index's header, and the frames of its last commit. A log put back
// beside the file (restored, or taken from another folder) comes without one, or with one
// that names another log; so does a log whose index a power cut took.
//
// The writer syncs a commit's frames (synchronous=FULL) before its index names them, and a
// kill keeps what was written, so the log a kill left holds every frame its index names. One
// that yields fewer to SQLite's recovery, which stops at the first frame that does not follow
// on and drops every frame after it, is damaged: the disk lost or changed what it held.
//
// SQLite rebuilds the index from the log whenever a process opens the file first (it empties
// it first), so the index holds nothing of the books: it only tells whose log lies there,
// and how far it reached. Read here without SQLite, before any connection rebuilds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/log_frames.h"

namespace velk::store::detail {

// Whether path + "-shm" names the log at path + "-wal": its two header copies alike and
// whole, marked built, of the log's version and page size, holding frames, and with the log
// header's salts.
bool LogNamedByItsIndex(const std::string& path);

// Where a log named by its index yields fewer frames to a recovery than the index names.
struct LogBreak {
  std::uint32_t named = 0;       // the frames the index names
  std::uint32_t brokenAt = 0;    // the first frame a recovery does not keep, of those
  std::uint32_t committed = 0;   // the last frame before it that commits: what a recovery keeps
  LogEnd end = LogEnd::kLooked;  // why the frame at brokenAt is not kept
};

// The break of the log at path + "-wal", when path + "-shm" names it and a recovery keeps
// fewer frames than it names; none when no index names the log (nothing then tells a log
// cut short from one whole). Throws DbError (SQLITE_IOERR_READ) when the disk fails a read
// of the log.
std::optional<LogBreak> LogShortOfItsIndex(const std::string& path);

}  // namespace velk::store::detail
