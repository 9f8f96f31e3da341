// Credential file reading and crash-safe replacement (see credential_file.h).
#include "server/core/credential_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "server/core/credential_codec.h"
#include "server/core/credential_file_test_hooks.h"

namespace velk::server {
namespace {

// Loaded on every folder sync. Null, its starting value, makes SyncDirectory call fsync itself.
// Being atomic, a test can set it while another thread writes a file.
std::atomic<int (*)(int)> g_folderSync{nullptr};  // tests only: see credential_file_test_hooks.h

// Credential files are small; anything far larger is no credential file.
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;

// Owns one descriptor and closes it on destruction unless it is negative. Copying is deleted so
// that no descriptor is closed twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Marks the descriptor as gone before closing, so the destructor does not close it again, and
  // reports the result, which WriteCredentialFile counts as part of the write.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Loops because read may return fewer bytes than asked, and retries after EINTR. A return of 0
// means the file ended before the vector filled, and counts as failure.
bool ReadAll(int fd, std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// As ReadAll: a return of 0 counts as failure, so the loop cannot spin forever.
bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// "creds" gives ".", "/creds" gives "/", and "a/b/creds" gives "a/b".
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; false when that cannot be made sure.
bool SyncDirectory(const std::string& path) {
  // O_DIRECTORY makes the open fail unless the path names a directory.
  Fd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return false;
  int (*const sync)(int) = g_folderSync.load();
  return (sync ? sync(dir.get()) : ::fsync(dir.get())) == 0;
}

}  // namespace

namespace detail {
void SetCredentialFolderSyncHook(int (*sync)(int fd)) { g_folderSync.store(sync); }
}  // namespace detail

CredentialFileRead ReadCredentialFile(const std::string& path, std::vector<unsigned char>& content) {
  content.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return CredentialFileRead::kMissing;
  struct stat st {};
  // A non-regular file, or one over 64 MiB, is damaged and is never read.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize)
    return CredentialFileRead::kDamaged;
  // An empty file holds no records and is not damaged, matching the empty file that
  // WriteCredentialFile makes for empty content.
  if (st.st_size == 0) return CredentialFileRead::kRead;
  std::vector<unsigned char> block(static_cast<std::size_t>(st.st_size));
  if (!ReadAll(fd.get(), block)) return CredentialFileRead::kDamaged;
  // The header's block size must equal the whole file, so trailing bytes also make it damaged.
  if (!DecompressCredentialBlock(block.data(), block.size(), content)) return CredentialFileRead::kDamaged;
  return CredentialFileRead::kRead;
}

CredentialFileWrite WriteCredentialFile(const std::string& path, const std::vector<unsigned char>& content) {
  std::vector<unsigned char> block;
  // Empty content skips the codec. Content the codec refuses fails before any file is opened.
  if (!content.empty()) {
    block = CompressCredentialBlock(content.data(), content.size());
    if (block.empty()) return CredentialFileWrite::kFailed;
  }
  const std::string temp = path + ".new";
  // O_TRUNC empties a ".new" left behind by an earlier failed write.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) return CredentialFileWrite::kFailed;
  // fchmod also covers a leftover temp file, whose old mode the creation mode would not change.
  // The chain stops at the first failure.
  bool ok = ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), block) && ::fsync(fd.get()) == 0;
  // Close comes first, so it runs even when ok is already false.
  ok = fd.Close() && ok;
  // The old file is replaced only by a successful rename, so on every failure it stays as it was
  // and the temp file is removed.
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return CredentialFileWrite::kFailed;
  }
  return SyncDirectory(path) ? CredentialFileWrite::kWritten : CredentialFileWrite::kUnsynced;
}

}  // namespace velk::server
