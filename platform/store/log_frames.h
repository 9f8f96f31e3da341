// The frames of a write-ahead log that SQLite's recovery keeps, found without SQLite. The
// layout is SQLite's (wal.c), every number big-endian: a header of 32 bytes (its magic number,
// whose lowest bit names the byte order of the checksums, the format's version, the page size,
// the checkpoint's sequence, two salts and the header's checksum), then frames of a 24-byte
// header (the page's number, the pages the books have when the frame commits, 0 before, the
// log's salts and the running checksum) and a page each. The checksum runs over the log's
// header and over each frame's first 8 bytes and page, from the first frame on; a recovery
// keeps the frames from the first while each carries the log's salts and its checksum follows
// on, and of those, the ones up to the last that commits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velk::store::detail {

// SQLite's running checksum: the 32-bit words of bytes[0, size) (a multiple of 8) in pairs,
// each word read in the byte order named, added into sum.
void AddToLogChecksum(const unsigned char* bytes, std::size_t size, bool bigEndianWords, std::uint32_t sum[2]);

// The log's page size and salts as its header holds them, whole or not.
struct LogHead {
  std::uint32_t pageSize = 0;
  std::array<unsigned char, 8> salts{};
};
// None when the log is not there or shorter than its header.
std::optional<LogHead> LogHeadOf(const std::string& logPath);

// Why the frames a recovery keeps end where they do.
enum class LogEnd {
  kHeader,    // the log's header is not whole (too short, another format, its checksum): no frame
  kFileEnd,   // the file ends before the next frame does
  kSalts,     // the next frame carries other salts (one of an earlier log left over, or written over)
  kChecksum,  // the next frame's checksum does not follow on
  kNoPage,    // the next frame names page 0
  kLooked,    // every frame looked at was kept
};

struct LogFrames {
  std::uint32_t kept = 0;       // the frames from the first that carry the salts and follow on
  std::uint32_t committed = 0;  // the last of them that commits: what a recovery keeps
  LogEnd end = LogEnd::kHeader;
};

// The frames of the log at logPath a recovery keeps, looking at `most` frames at most. Throws
// DbError (SQLITE_IOERR_READ) when the disk fails a read of it.
LogFrames KeptLogFrames(const std::string& logPath, std::uint32_t most);

// The words for where the kept frames end, of frame n (from 1): "frame 441 does not follow on
// from the frames before it: its checksum is not theirs".
std::string LogEndSaid(LogEnd end, std::uint32_t n);

}  // namespace velk::store::detail
