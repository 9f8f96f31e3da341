// See shared_index.h. The layouts are SQLite's (wal.c): the log begins with a 32-byte header,
// its salts at bytes 16 to 23; the shared index with two copies of a 48-byte header, each
// holding at byte 12 whether it was built, at 16 the number of frames it indexes and at 32
// the log's salts as the log's header holds them (copied byte for byte).
#include "platform/store/shared_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace velk::store::detail {
namespace {

constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kLogSaltsAt = 16;
constexpr std::size_t kIndexHeaderBytes = 48;
constexpr std::size_t kIndexBuiltAt = 12;
constexpr std::size_t kIndexFramesAt = 16;
constexpr std::size_t kIndexSaltsAt = 32;
constexpr std::size_t kSaltBytes = 8;
constexpr std::uint32_t kIndexVersion = 3007000;

template <std::size_t N>
bool ReadHead(const std::string& path, std::array<unsigned char, N>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  return got == static_cast<ssize_t>(bytes.size());
}

// A number of the index in the byte order of the machine that wrote it, this one's.
std::uint32_t NativeNumber(const unsigned char* at) {
  std::uint32_t n = 0;
  std::memcpy(&n, at, sizeof n);
  return n;
}

}  // namespace

bool LogNamedByItsIndex(const std::string& path) {
  std::array<unsigned char, kLogHeaderBytes> log{};
  std::array<unsigned char, 2 * kIndexHeaderBytes> index{};
  if (!ReadHead(path + "-wal", log) || !ReadHead(path + "-shm", index)) return false;
  const unsigned char* header = index.data();
  return std::memcmp(header, header + kIndexHeaderBytes, kIndexHeaderBytes) == 0 &&
         NativeNumber(header) == kIndexVersion && header[kIndexBuiltAt] == 1 &&
         NativeNumber(header + kIndexFramesAt) > 0 &&
         std::memcmp(header + kIndexSaltsAt, log.data() + kLogSaltsAt, kSaltBytes) == 0;
}

}  // namespace velk::store::detail
