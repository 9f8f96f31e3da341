// See log_frames.h. Read frame by frame, one frame's bytes held at a time: a log grows to
// hundreds of megabytes under a long transaction.
#include "platform/store/log_frames.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/store/sqlite_error.h"

namespace velk::store::detail {
namespace {

// Byte offsets and sizes of the log's header and of each frame's header, as KeptLogFrames and
// LogHeadOf read them.
constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kLogVersionAt = 4;
constexpr std::size_t kLogPageSizeAt = 8;
constexpr std::size_t kLogSaltsAt = 16;
constexpr std::size_t kLogSumAt = 24;  // the checksum of the bytes before it
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::size_t kFrameCommitAt = 4;
constexpr std::size_t kFrameSaltsAt = 8;
constexpr std::size_t kFrameSumAt = 16;
constexpr std::size_t kFrameSummedBytes = 8;  // of a frame's header: its page and commit
constexpr std::size_t kSaltBytes = 8;
constexpr std::uint32_t kMagic = 0x377f0682;  // its lowest bit set: big-endian checksums
constexpr std::uint32_t kVersion = 3007000;
constexpr std::uint32_t kSmallestPage = 512;
constexpr std::uint32_t kLargestPage = 65536;

// Reads four bytes most significant first: the bytes 00 00 10 00 give 4096.
std::uint32_t BigEndian32(const unsigned char* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

std::uint32_t LittleEndian32(const unsigned char* at) {
  return std::uint32_t{at[3]} << 24 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[1]} << 8 | at[0];
}

// The stored checksum is always compared as two big-endian words, whichever word order computed
// the running sum.
bool SumIs(const std::uint32_t sum[2], const unsigned char* at) {
  return sum[0] == BigEndian32(at) && sum[1] == BigEndian32(at + 4);
}

// The log's file, read whole or said as a failure of the disk. A log that is not there holds
// nothing.
class LogFile {
 public:
  // A log that does not exist leaves fd_ negative and size_ at 0, so every caller returns before
  // any Read. Any other failure to open or stat throws at once through Fail, which reports the
  // errno of that moment.
  explicit LogFile(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ < 0 && errno == ENOENT) return;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) Fail();
    size_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~LogFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  std::uint64_t size() const { return size_; }
  // pread may return fewer bytes than asked, so the loop reads until the buffer is full and
  // retries on EINTR. A return of 0 means the file shrank and is reported as EIO.
  void Read(std::vector<unsigned char>& bytes, std::uint64_t at) const {
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(at + got));
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = EIO;  // shorter than it was a moment ago
      if (n <= 0) Fail();
      got += static_cast<std::size_t>(n);
    }
  }

 private:
  [[noreturn]] void Fail() const {
    ThrowStoreError(SQLITE_IOERR_READ, "cannot read " + path_ + ": " + std::strerror(errno));
  }

  std::string path_;
  int fd_;
  std::uint64_t size_ = 0;
};

}  // namespace

std::optional<LogHead> LogHeadOf(const std::string& logPath) {
  const LogFile log(logPath);
  // Neither the magic, the version nor the header's checksum is checked here, so the page size and
  // salts come back as the bytes hold them.
  if (log.size() < kLogHeaderBytes) return std::nullopt;
  std::vector<unsigned char> header(kLogHeaderBytes);
  log.Read(header, 0);
  LogHead head{.pageSize = BigEndian32(header.data() + kLogPageSizeAt)};
  std::memcpy(head.salts.data(), header.data() + kLogSaltsAt, kSaltBytes);
  return head;
}

// Each pair of words adds into sum[0] using sum[1], then into sum[1] using the new sum[0],
// wrapping at 32 bits. Bytes past the last whole 8 are ignored. From {0, 0}, the words 1 and 2
// give {1, 3}.
void AddToLogChecksum(const unsigned char* bytes, std::size_t size, bool bigEndianWords, std::uint32_t sum[2]) {
  const auto word = bigEndianWords ? BigEndian32 : LittleEndian32;
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    sum[0] += word(bytes + i) + sum[1];
    sum[1] += word(bytes + i + 4) + sum[0];
  }
}

namespace {

// Whether a recovery keeps the frame after those whose checksum is sum, which it moves on.
LogEnd FollowsOn(const std::vector<unsigned char>& frame, const unsigned char* salts, bool bigEndianSums,
                 std::uint32_t sum[2]) {
  // The checks run in a fixed order: salts, then page 0, then checksum. sum keeps the frame's
  // words even when its checksum fails, but the caller stops there.
  if (std::memcmp(frame.data() + kFrameSaltsAt, salts, kSaltBytes) != 0) return LogEnd::kSalts;
  if (BigEndian32(frame.data()) == 0) return LogEnd::kNoPage;
  // Only the page number and the commit field are summed from the header, so its salts and
  // checksum stay out of the sum.
  AddToLogChecksum(frame.data(), kFrameSummedBytes, bigEndianSums, sum);
  AddToLogChecksum(frame.data() + kFrameHeaderBytes, frame.size() - kFrameHeaderBytes, bigEndianSums, sum);
  return SumIs(sum, frame.data() + kFrameSumAt) ? LogEnd::kLooked : LogEnd::kChecksum;
}

}  // namespace

LogFrames KeptLogFrames(const std::string& logPath, std::uint32_t most) {
  LogFrames frames;
  const LogFile log(logPath);
  if (log.size() <= kLogHeaderBytes) return frames;
  std::vector<unsigned char> header(kLogHeaderBytes);
  log.Read(header, 0);
  const std::uint32_t magic = BigEndian32(header.data());
  const std::uint32_t pageSize = BigEndian32(header.data() + kLogPageSizeAt);
  // The low bit is masked off before the magic is compared. The page size must be a power of two
  // from 512 to 65536: 4096 & 4095 is 0 and passes, while 3000 fails.
  if ((magic & ~1u) != kMagic || BigEndian32(header.data() + kLogVersionAt) != kVersion || pageSize < kSmallestPage ||
      pageSize > kLargestPage || (pageSize & (pageSize - 1)) != 0)
    return frames;
  const bool bigEndianSums = (magic & 1) != 0;
  std::uint32_t sum[2] = {0, 0};
  AddToLogChecksum(header.data(), kLogSumAt, bigEndianSums, sum);
  if (!SumIs(sum, header.data() + kLogSumAt)) return frames;

  // A single buffer is reused for every frame: 24 bytes plus the page, so 4120 bytes for pages of
  // 4096.
  std::vector<unsigned char> frame(kFrameHeaderBytes + pageSize);
  // Set before the loop, so that stopping at `most` reports kLooked. With `most` at 0, no frame is
  // read.
  frames.end = LogEnd::kLooked;
  for (std::uint64_t at = kLogHeaderBytes; frames.kept < most; at += frame.size()) {
    // A frame that would run past the end of the file is never read, and the scan stops with
    // kFileEnd.
    if (at + frame.size() > log.size()) {
      frames.end = LogEnd::kFileEnd;
      break;
    }
    log.Read(frame, at);
    frames.end = FollowsOn(frame, header.data() + kLogSaltsAt, bigEndianSums, sum);
    if (frames.end != LogEnd::kLooked) break;
    ++frames.kept;
    // A nonzero commit field marks a committing frame. With 5 frames kept and commits at frames 2
    // and 4, committed is 4, and frame 5 is kept but not committed.
    if (BigEndian32(frame.data() + kFrameCommitAt) != 0) frames.committed = frames.kept;
  }
  return frames;
}

// n appears only in the words for the frame-level ends. kHeader and kLooked ignore it.
std::string LogEndSaid(LogEnd end, std::uint32_t n) {
  const std::string frame = "frame " + std::to_string(n);
  switch (end) {
    case LogEnd::kHeader: return "the log's header is not whole";
    case LogEnd::kFileEnd: return "the log ends before " + frame + " does";
    case LogEnd::kSalts: return frame + " does not carry the log's salts";
    case LogEnd::kChecksum: return frame + " does not follow on from the frames before it: its checksum is not theirs";
    case LogEnd::kNoPage: return frame + " names no page";
    case LogEnd::kLooked: break;
  }
  return "every frame looked at is whole";
}

}  // namespace velk::store::detail
