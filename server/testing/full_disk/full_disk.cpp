// Preloaded into a kestrune process by the tests of a full disk (LD_PRELOAD, through
// KestruneProcess::FillTheDisk): while the file VELK_FULL_DISK_WHILE exists, the files under
// the folder VELK_FULL_DISK_UNDER may grow by VELK_FULL_DISK_ROOM bytes more in all, as on a
// file system with that much room left. A write within a file's end is the C library's; one
// that would grow the file past the room left writes what fits (a short write, as the kernel
// gives one) and the write of the rest fails with ENOSPC. The room is counted from the first
// write while armed and never given back: a file truncated or deleted returns none of it.
//
//   VELK_FULL_DISK_UNDER  the folder, as /proc names it (no symbolic link in it)
//   VELK_FULL_DISK_WHILE  the file whose existence arms it
//   VELK_FULL_DISK_ROOM   the bytes the files may still grow by (0 when not given)
//
// SQLite writes its files (and grows the shared index of its log, a byte at the end of
// each page) with pwrite64, the C library's streams with write; the file a descriptor names
// is read back from /proc, so nothing of the process's opens is tracked.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "server/testing/preload_paths.h"

namespace {

namespace preload = velk::testing::preload;

const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

const std::string g_under = [] {
  const char* under = Setting("VELK_FULL_DISK_UNDER");
  return under ? std::string(under) + "/" : std::string();
}();
const char* const g_while = Setting("VELK_FULL_DISK_WHILE");
std::atomic<long long> g_room{[] {
  const char* room = Setting("VELK_FULL_DISK_ROOM");
  return room ? std::strtoll(room, nullptr, 10) : 0LL;
}()};

template <class F>
F Real(const char* name) {
  const preload::KeptErrno kept;
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Takes up to `wanted` bytes of the room left; what it took.
long long TakeRoom(long long wanted) {
  long long left = g_room.load();
  long long taken = 0;
  do {
    taken = left < wanted ? left : wanted;
  } while (taken > 0 && !g_room.compare_exchange_weak(left, left - taken));
  return taken > 0 ? taken : 0;
}

// How many of the count bytes written at offset the disk takes: all of them when it is not
// full for this file; errno is left as it was.
size_t Taken(int fd, size_t count, long long offset) {
  if (g_under.empty() || !g_while || count == 0) return count;
  const preload::KeptErrno kept;
  if (::access(g_while, F_OK) != 0 || !preload::PathOf(fd).starts_with(g_under)) return count;
  struct stat st;
  if (::fstat(fd, &st) != 0) return count;
  const long long end = offset + static_cast<long long>(count);
  const long long from = offset > st.st_size ? offset : st.st_size;  // a hole takes no room
  if (end <= from) return count;
  const long long grows = end - from;
  return count - static_cast<size_t>(grows - TakeRoom(grows));
}

// The same for a write at the descriptor's own offset, or at its end when it appends.
size_t TakenHere(int fd, size_t count) {
  if (g_under.empty() || !g_while) return count;
  const preload::KeptErrno kept;
  const int flags = ::fcntl(fd, F_GETFL);
  struct stat st;
  const off_t offset =
      flags >= 0 && (flags & O_APPEND) ? (::fstat(fd, &st) == 0 ? st.st_size : -1) : ::lseek(fd, 0, SEEK_CUR);
  if (offset < 0) return count;  // a pipe, a socket
  return Taken(fd, count, offset);
}

ssize_t NoRoom() {
  errno = ENOSPC;
  return -1;
}

}  // namespace

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  const size_t taken = Taken(fd, count, offset);
  return taken == 0 && count > 0 ? NoRoom() : real(fd, buf, taken, offset);
}

extern "C" ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const size_t taken = Taken(fd, count, offset);
  return taken == 0 && count > 0 ? NoRoom() : real(fd, buf, taken, offset);
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  const size_t taken = TakenHere(fd, count);
  return taken == 0 && count > 0 ? NoRoom() : real(fd, buf, taken);
}
