// Preloaded into a kestrune process by the tests of a disk that refuses a flush (LD_PRELOAD,
// through KestruneProcess::FailSyncs): while the file VELK_FAIL_SYNC_WHILE names exists, every
// fsync and fdatasync of a file (or folder) whose path ends with VELK_FAIL_SYNC_OF fails with
// EIO. What was written stays written, unsynced, as the kernel leaves it after such a failure.
// The test arms it by making the file, right before the request it aims at, and disarms it by
// removing the file; the syncs of the start and of the books' making pass.
//
// The file a descriptor names is read back from /proc, so nothing of the process's opens is
// tracked.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "server/testing/preload_paths.h"

namespace {

namespace preload = velk::testing::preload;

using SyncCall = int (*)(int);

const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

const char* const g_of = Setting("VELK_FAIL_SYNC_OF");
const char* const g_while = Setting("VELK_FAIL_SYNC_WHILE");

// Whether this sync fails; errno is left as it was (access fails with ENOENT while disarmed).
bool Refused(int fd) {
  const preload::KeptErrno kept;
  if (!g_of || !g_while || ::access(g_while, F_OK) != 0) return false;
  return preload::EndsWith(preload::PathOf(fd), g_of);
}

SyncCall Real(const char* name) {
  static_assert(sizeof(void*) == sizeof(SyncCall));
  const preload::KeptErrno kept;
  return reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, name));
}

int SyncOrRefuse(SyncCall real, int fd) {
  if (Refused(fd)) {
    errno = EIO;
    return -1;
  }
  return real ? real(fd) : (errno = ENOSYS, -1);
}

}  // namespace

extern "C" int fsync(int fd) {
  static const SyncCall real = Real("fsync");
  return SyncOrRefuse(real, fd);
}

extern "C" int fdatasync(int fd) {
  static const SyncCall real = Real("fdatasync");
  return SyncOrRefuse(real, fd);
}
