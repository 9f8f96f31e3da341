// Preloaded into a kestrune process by the crash tests (LD_PRELOAD, through
// KestruneProcess::KillInsideACheckpoint): kills the process with SIGKILL right after its n-th
// write into a file named Current.db while Current.db-wal beside it holds frames, which is a
// checkpoint's write (the checkpointer's, or a start's own recovery of the log). Before the
// kill it leaves a file named checkpoint-kill in the working folder, so that a test can tell
// its kill from any other end.
//
//   VELK_KILL_AT_CHECKPOINT_WRITE  n, the write to kill at (counted from the process's start)
//   VELK_KILL_IN_THE_START         1: count the writes of the start's recovery too; otherwise
//                                  count only once the process has written the log itself
//
// SQLite writes its files with pwrite64 (the library's only write of a page); the file a
// descriptor names is read back from /proc, so nothing of the process's opens is tracked.
// The copy a start proves the books on (platform/store/private_copy.h) is not the books: no
// write of it counts.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "server/testing/preload_paths.h"

namespace {

namespace preload = velk::testing::preload;

constexpr const char* kDatabaseName = "Current.db";
constexpr off_t kLogHeaderBytes = 32;
constexpr const char* kProofCopy = "/velk-proof-";

using Pwrite64 = ssize_t (*)(int, const void*, size_t, off64_t);

Pwrite64 RealPwrite64() {
  static const auto real = [] {
    const preload::KeptErrno kept;
    return reinterpret_cast<Pwrite64>(::dlsym(RTLD_NEXT, "pwrite64"));
  }();
  return real;
}

long Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::strtol(value, nullptr, 10) : 0;
}

const long g_killAt = Setting("VELK_KILL_AT_CHECKPOINT_WRITE");
std::atomic<bool> g_counting{Setting("VELK_KILL_IN_THE_START") == 1};
std::atomic<long> g_writes{0};

bool LogHoldsFrames(const std::string& database) {
  struct stat st {};
  return ::stat((database + "-wal").c_str(), &st) == 0 && st.st_size > kLogHeaderBytes;
}

[[noreturn]] void KillInsideTheCheckpoint() {
  const int marker = ::open("checkpoint-kill", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (marker >= 0) ::close(marker);
  ::kill(::getpid(), SIGKILL);
  std::abort();  // not reached
}

// Counts a write that succeeded; errno is left as it was (the stat of a missing log sets it).
void Written(int fd) {
  const preload::KeptErrno kept;
  const std::string path = preload::PathOf(fd);
  if (path.find(kProofCopy) != std::string::npos) return;
  if (preload::EndsWith(path, std::string("/") + kDatabaseName + "-wal")) {
    g_counting = true;
    return;
  }
  if (!g_counting || !preload::EndsWith(path, std::string("/") + kDatabaseName) || !LogHoldsFrames(path)) return;
  if (++g_writes == g_killAt) KillInsideTheCheckpoint();
}

}  // namespace

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  const ssize_t written = RealPwrite64()(fd, buf, count, offset);
  if (g_killAt > 0 && written > 0) Written(fd);
  return written;
}
