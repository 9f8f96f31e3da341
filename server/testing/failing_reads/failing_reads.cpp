// Preloaded into a kestrune process by the tests of its start (LD_PRELOAD, through
// KestruneProcess::FailReadsOf and FailReadsOfAfter): every read of one file that covers one
// byte of it fails with EIO, as a disk fails a sector it cannot read, or every read of the
// file once a number of its reads have passed, as a disk that fails in the midst of a start;
// every other read is the C library's.
//
//   VELK_FAIL_READS_OF     the file's absolute path
//   VELK_FAIL_READS_AT     the byte whose reads fail
//   VELK_FAIL_READS_AFTER  or: how many reads of the file pass before every later one fails
//
// SQLite reads its files with pread64, the C library's streams with read; the file a
// descriptor names is read back from /proc, so nothing of the process's opens is tracked.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "server/testing/preload_paths.h"

namespace {

namespace preload = velk::testing::preload;

const char* const g_file = std::getenv("VELK_FAIL_READS_OF");
const long long g_at = [] {
  const char* at = std::getenv("VELK_FAIL_READS_AT");
  return at ? std::strtoll(at, nullptr, 10) : -1;
}();
const long long g_after = [] {
  const char* after = std::getenv("VELK_FAIL_READS_AFTER");
  return after ? std::strtoll(after, nullptr, 10) : -1;
}();
// The reads of the file so far, of every thread.
std::atomic<long long> g_reads{0};

template <class F>
F Real(const char* name) {
  const preload::KeptErrno kept;
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Whether a read of count bytes from offset is one that fails; errno is left as it was.
bool Fails(int fd, size_t count, long long offset) {
  if (!g_file) return false;
  if (g_after >= 0) {
    const preload::KeptErrno kept;
    return preload::PathOf(fd) == g_file && g_reads.fetch_add(1) >= g_after;
  }
  if (g_at < 0 || offset > g_at || g_at >= offset + static_cast<long long>(count)) return false;
  const preload::KeptErrno kept;
  return preload::PathOf(fd) == g_file;
}

// The same for a read from the descriptor's own offset (lseek fails with ESPIPE on a pipe).
bool ReadFails(int fd, size_t count) {
  if (!g_file || (g_at < 0 && g_after < 0)) return false;
  const preload::KeptErrno kept;
  const off_t offset = ::lseek(fd, 0, SEEK_CUR);
  return offset >= 0 && Fails(fd, count, offset);
}

ssize_t Refused() {
  errno = EIO;
  return -1;
}

}  // namespace

extern "C" ssize_t pread64(int fd, void* buf, size_t count, off64_t offset) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  return Fails(fd, count, offset) ? Refused() : real(fd, buf, count, offset);
}

extern "C" ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return Fails(fd, count, offset) ? Refused() : real(fd, buf, count, offset);
}

extern "C" ssize_t read(int fd, void* buf, size_t count) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  return ReadFails(fd, count) ? Refused() : real(fd, buf, count);
}
