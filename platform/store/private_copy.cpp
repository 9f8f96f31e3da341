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

#include "platform/store/sqlite_error.h"

namespace velk::store::detail {
namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;

// A copy a kill left behind (its proof cut off) is removed by the next proof of the same
// file, which its owner's instance lock makes the only one at work on that file.
void RemoveLeftCopies(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove_all(entry.path(), ec);
  }
}

// A failure to make or write the copy is the temporary folder's, never the original's: said
// with a code that blames neither the data folder nor the books.
[[noreturn]] void ThrowWriteFailure(int error, const std::string& what) {
  const int code = error == ENOSPC || error == EDQUOT ? SQLITE_FULL : error == EIO ? SQLITE_IOERR_WRITE : SQLITE_ERROR;
  ThrowStoreError(code, what + ": " + std::strerror(error));
}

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
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) ThrowWriteFailure(errno, "cannot write the proof's copy " + to);
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
}

void CopyFile(const std::string& from, const std::string& to) {
  const Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd() < 0) ThrowStoreError(SQLITE_CANTOPEN, "cannot open " + from + ": " + std::strerror(errno));
  const Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (out.fd() < 0) ThrowWriteFailure(errno, "cannot make the proof's copy " + to);
  std::vector<char> chunk(kChunkBytes);
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(in.fd(), chunk.data(), chunk.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      const std::string bytes = std::to_string(at) + " to " + std::to_string(at + static_cast<off_t>(chunk.size()) - 1);
      ThrowStoreError(SQLITE_IOERR_READ, "cannot read bytes " + bytes + " of " + from + ": " + std::strerror(error));
    }
    if (got == 0) return;
    WriteAll(out.fd(), chunk.data(), static_cast<std::size_t>(got), to);
    at += got;
  }
}

}  // namespace

PrivateCopy::PrivateCopy(const std::string& path, const std::vector<std::string>& suffixes) {
  std::error_code ec;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
  if (ec) temporary = "/tmp";
  const std::string prefix = NamePrefix(path);
  RemoveLeftCopies(temporary, prefix);
  std::string pattern = (temporary / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) ThrowWriteFailure(errno, "cannot make a folder for the proof's copy " + pattern);
  folder_ = pattern;  // mkdtemp makes it 0700
  path_ = folder_ + "/" + std::filesystem::path(path).filename().string();
  try {
    CopyFile(path, path_);
    for (const std::string& suffix : suffixes) CopyFile(path + suffix, path_ + suffix);
  } catch (...) {
    std::filesystem::remove_all(folder_, ec);
    throw;
  }
}

// The same for every copy of that path (FNV-1a of the absolute path), another for any other
// file.
std::string PrivateCopy::NamePrefix(const std::string& path) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).string();
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : ec ? path : absolute) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "velk-proof-%016llx-", static_cast<unsigned long long>(hash));
  return name;
}

PrivateCopy::~PrivateCopy() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace velk::store::detail
