// See shared_index.h. The layouts are SQLite's (wal.c): the log's in log_frames.h; the shared
// index begins with two copies of a 48-byte header in the byte order of the machine that wrote it, each
// holding at byte 0 the index's version, at 12 whether it was built, at 14 the page size (its
// bits above 16 folded into the lowest), at 16 the number of frames it indexes, at 32 the log's
// salts as the log's header holds them (copied byte for byte) and at 40 the checksum of the
// bytes before it. The writer writes the second copy first; the two differ only while it
// writes, or when a kill cut that write off.
#include "platform/store/shared_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/store/log_frames.h"

namespace velk::store::detail {
namespace {

constexpr std::size_t kIndexHeaderBytes = 48;
constexpr std::size_t kIndexBuiltAt = 12;
constexpr std::size_t kIndexPageSizeAt = 14;
constexpr std::size_t kIndexFramesAt = 16;
constexpr std::size_t kIndexSaltsAt = 32;
constexpr std::size_t kIndexSumAt = 40;
constexpr std::uint32_t kIndexVersion = 3007000;

bool ReadHead(const std::string& path, std::array<unsigned char, 2 * kIndexHeaderBytes>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  return got == static_cast<ssize_t>(bytes.size());
}

// A number of the index in the byte order of the machine that wrote it, this one's.
template <class N>
N NativeNumber(const unsigned char* at) {
  N n = 0;
  std::memcpy(&n, at, sizeof n);
  return n;
}

// The frames the index beside the file names of the log beside it, when the index is its
// writer's word on that log: its two header copies alike, of the log's version, marked built,
// its checksum whole, of the log's page size and salts, and holding frames.
std::optional<std::uint32_t> FramesNamed(const std::string& path) {
  std::array<unsigned char, 2 * kIndexHeaderBytes> index{};
  if (!ReadHead(path + "-shm", index)) return std::nullopt;
  const std::optional<LogHead> log = LogHeadOf(path + "-wal");
  if (!log) return std::nullopt;
  const unsigned char* header = index.data();
  std::uint32_t sum[2] = {0, 0};
  AddToLogChecksum(header, kIndexSumAt, std::endian::native == std::endian::big, sum);
  const auto foldedPageSize = static_cast<std::uint16_t>((log->pageSize & 0xff00) | (log->pageSize >> 16));
  const std::uint32_t frames = NativeNumber<std::uint32_t>(header + kIndexFramesAt);
  const bool named = std::memcmp(header, header + kIndexHeaderBytes, kIndexHeaderBytes) == 0 &&
                     NativeNumber<std::uint32_t>(header) == kIndexVersion && header[kIndexBuiltAt] == 1 &&
                     sum[0] == NativeNumber<std::uint32_t>(header + kIndexSumAt) &&
                     sum[1] == NativeNumber<std::uint32_t>(header + kIndexSumAt + 4) &&
                     NativeNumber<std::uint16_t>(header + kIndexPageSizeAt) == foldedPageSize && frames > 0 &&
                     std::memcmp(header + kIndexSaltsAt, log->salts.data(), log->salts.size()) == 0;
  if (!named) return std::nullopt;
  return frames;
}

}  // namespace

bool LogNamedByItsIndex(const std::string& path) { return FramesNamed(path).has_value(); }

std::optional<LogBreak> LogShortOfItsIndex(const std::string& path) {
  const std::optional<std::uint32_t> named = FramesNamed(path);
  if (!named) return std::nullopt;
  const LogFrames frames = KeptLogFrames(path + "-wal", *named);
  if (frames.kept >= *named) return std::nullopt;
  return LogBreak{.named = *named, .brokenAt = frames.kept + 1, .committed = frames.committed, .end = frames.end};
}

}  // namespace velk::store::detail
