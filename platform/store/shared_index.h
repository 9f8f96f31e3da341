// Whether the write-ahead log beside a file is the one its writer left, as its shared index
// (the "-shm" beside the file) says of it. The process that writes a log keeps that index in
// step with it in memory that the system writes back into the file, so a writer killed or
// crashed leaves an index that names its log: the log's salts (which SQLite draws afresh
// each time the log starts again) in both copies of the index's header. A log put back
// beside the file (restored, or taken from another folder) comes without one, or with one
// that names another log; so does a log whose index a power cut took.
//
// SQLite rebuilds the index from the log whenever a process opens the file first (it empties
// it first), so the index holds nothing of the books: it only tells whose log lies there.
// Read here without SQLite, before any connection rebuilds it.
#pragma once

#include <string>

namespace velk::store::detail {

// Whether path + "-shm" names the log at path + "-wal": its two header copies alike, marked
// built, of the log's version, holding frames, and with the log header's salts.
bool LogNamedByItsIndex(const std::string& path);

}  // namespace velk::store::detail
