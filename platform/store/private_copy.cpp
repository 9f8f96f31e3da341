// See private_copy.h.
#include "platform/store/private_copy.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/sqlite_error.h"

namespace velk::store::detail {
namespace {

namespace fs = std::filesystem;

// Each pread asks for at most this many bytes, and each CopyFile call allocates one buffer of this
// size for the whole file.
constexpr std::size_t kChunkBytes = 256 * 1024;

// A copy a kill left behind (its proof cut off) is removed by the next proof of the same
// file, which its owner's instance lock makes the only one at work on that file.
void RemoveLeftCopies(const fs::path& folder, const std::string& prefix) {
  // Errors are collected in ec and never reported: a folder that cannot be listed yields no
  // entries, and an entry that cannot be removed is left where it is.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().starts_with(prefix)) fs::remove_all(entry.path(), ec);
  }
}

// A place that did not take the copy: its folder would not be made or written. Never the
// original's fault, so never said as one of the books.
struct CopyRefused {
  // The errno taken at the moment of failure, kept because later calls may overwrite errno; it
  // goes into each place's entry in the room report and into strerror.
  int error;
  std::string what;
};

// Closes on every way out of CopyFile, including a throw from ThrowStoreError or CopyRefused, so
// neither descriptor outlives a failed copy.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

void WriteAll(int fd, const char* data, std::size_t size, const std::string& to) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, size);
    // Interrupted writes are retried, and a short write loops on the rest: if a write of 262144
    // bytes writes 100000, the next call writes the remaining 162144.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) throw CopyRefused{errno, "cannot write the proof's copy " + to};
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
}

void CopyFile(const std::string& from, const std::string& to) {
  const Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  // A failing original is thrown as a store error, not CopyRefused, so the constructor's catch-all
  // removes the partial copy and rethrows instead of trying the next place.
  if (in.fd() < 0) ThrowStoreError(SQLITE_CANTOPEN, "cannot open " + from + ": " + std::strerror(errno));
  // O_EXCL with mode 0600: the copy must be a new file that only its owner can read.
  const Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (out.fd() < 0) throw CopyRefused{errno, "cannot make the proof's copy " + to};
  std::vector<char> chunk(kChunkBytes);
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(in.fd(), chunk.data(), chunk.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      // The message names the whole range that was asked for: a failure at 524288 with the
      // 262144-byte buffer reads "bytes 524288 to 786431".
      const std::string bytes = std::to_string(at) + " to " + std::to_string(at + static_cast<off_t>(chunk.size()) - 1);
      ThrowStoreError(SQLITE_IOERR_READ, "cannot read bytes " + bytes + " of " + from + ": " + std::strerror(error));
    }
    // End of file: the copy is complete, and an empty original gives an empty copy.
    if (got == 0) return;
    WriteAll(out.fd(), chunk.data(), static_cast<std::size_t>(got), to);
    at += got;
  }
}

// The places a copy may go, in the order they are tried.
std::vector<fs::path> Places(const std::string& path) {
  std::error_code ec;
  fs::path temporary = fs::temp_directory_path(ec);
  // Falls back to /tmp when the system gives no temporary folder.
  if (ec) temporary = "/tmp";
  fs::path own = fs::path(path).parent_path();
  // A bare file name such as "books.db" has no parent, so its own folder is the working folder.
  if (own.empty()) own = ".";
  return {temporary, own};
}

std::uintmax_t BytesOf(const std::string& path, const std::vector<std::string>& suffixes) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  bytes += fs::file_size(path, ec);
  for (const std::string& suffix : suffixes) {
    const std::uintmax_t size = fs::file_size(path + suffix, ec);
    // A log that does not exist adds nothing to the room needed.
    if (!ec) bytes += size;
  }
  return bytes;
}

std::string Megabytes(std::uintmax_t bytes) {
  char text[32];
  // Decimal megabytes with one digit after the point: 1500000 bytes gives "1.5 MB".
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

}  // namespace

void PrivateCopy::RemoveLeftBehind(const std::string& path) {
  const std::string prefix = NamePrefix(path);
  for (const fs::path& place : Places(path)) RemoveLeftCopies(place, prefix);
}

PrivateCopy::PrivateCopy(const std::string& path, const std::vector<std::string>& suffixes) {
  const std::string prefix = NamePrefix(path);
  const std::vector<fs::path> places = Places(path);
  // Leftovers are removed before free space is measured, so the room they held counts as free.
  RemoveLeftBehind(path);
  OpenRefused::Room room{BytesOf(path, suffixes), {}};
  std::string said;
  for (const fs::path& place : places) {
    std::error_code ec;
    const fs::space_info space = fs::space(place, ec);
    const std::uintmax_t available = ec ? 0 : space.available;
    if (available < room.needed) {
      // The flag is false only for the first place; the place's free bytes and ENOSPC are
      // recorded, and the message grows, e.g. "; /tmp has 12.3 MB free".
      room.places.push_back({place.string(), place != places.front(), available, ENOSPC});
      said += "; " + place.string() + " has " + Megabytes(available) + " free";
      continue;
    }
    // mkdtemp replaces the six X's with random characters and creates the folder.
    std::string pattern = (place / (prefix + "XXXXXX")).string();
    try {
      if (!::mkdtemp(pattern.data())) throw CopyRefused{errno, "cannot make a folder for the proof's copy " + pattern};
      // folder_ is set before any file is copied, so a refusal or error after this point removes a
      // partly filled folder.
      folder_ = pattern;  // mkdtemp makes it 0700
      path_ = folder_ + "/" + fs::path(path).filename().string();
      CopyFile(path, path_);
      for (const std::string& suffix : suffixes) CopyFile(path + suffix, path_ + suffix);
      // folder_ and path_ stay set on success, and the destructor removes the folder.
      return;
    } catch (const CopyRefused& refused) {
      room.places.push_back({place.string(), place != places.front(), available, refused.error});
      said += "; " + refused.what + ": " + std::strerror(refused.error);
    } catch (...) {
      if (!folder_.empty()) fs::remove_all(folder_, ec);
      throw;
    }
    // After a refusal, both members are cleared so that the next place starts empty and a final
    // throw leaves nothing for the destructor.
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    folder_.clear();
    path_.clear();
  }
  // Reached only when every place was too small or refused the copy.
  ThrowOpenRefused(
      OpenRefused::Reason::kNoRoom, SQLITE_FULL,
      "no room for the proof's copy of " + path + " and what lies beside it (" + Megabytes(room.needed) + ")" + said,
      std::move(room));
}

// The same for every copy of that path (FNV-1a of the absolute path), another for any other
// file.
std::string PrivateCopy::NamePrefix(const std::string& path) {
  std::error_code ec;
  const std::string absolute = fs::absolute(path, ec).string();
  std::uint64_t hash = 14695981039346656037ull;
  // FNV-1a, 64-bit, over the absolute path, or over the path as given when the absolute path
  // cannot be formed.
  for (const unsigned char c : ec ? path : absolute) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  // "velk-proof-", 16 zero-padded hex digits and a dash come to 28 characters, which fit in the
  // 40-byte buffer.
  std::snprintf(name, sizeof name, "velk-proof-%016llx-", static_cast<unsigned long long>(hash));
  return name;
}

PrivateCopy::~PrivateCopy() {
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace velk::store::detail
