// Preloaded into a kestrune process by the tests of its start (LD_PRELOAD, through
// KestruneProcess::RefuseWritesIn): folders that take nothing, as a file system that is full
// (ENOSPC) or mounted read-only (EROFS) takes nothing. In them, making a folder or a file or
// opening one to write fails with that error; the space of their file system reads as none
// free, or as mounted read-only. Everything else is the C library's.
//
//   VELK_REFUSE_WRITES_IN  "<folder>=<errno>" for each folder, separated by ';' (absolute,
//                          canonical paths: a path is compared once made so)
//   VELK_SAY_NO_ROOM_IN    the same, of folders whose room only reads as none free (errno
//                          ENOSPC), what is written there written
//
// SQLite opens its files with open (and folders are made with mkdir and mkdtemp: the C
// library's mkdtemp makes its folder without going through mkdir); std::filesystem::space
// asks statvfs.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "server/testing/preload_paths.h"

namespace {

namespace preload = velk::testing::preload;

using Folders = std::vector<std::pair<std::string, int>>;

Folders FoldersOf(const char* name) {
  Folders folders;
  const char* setting = std::getenv(name);
  std::string rest = setting ? setting : "";
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string one = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
    const std::size_t equals = one.rfind('=');
    if (equals != std::string::npos) folders.emplace_back(one.substr(0, equals), std::atoi(one.c_str() + equals + 1));
  }
  return folders;
}

const Folders& RefusedFolders() {
  static const Folders folders = [] {
    const preload::KeptErrno kept;
    return FoldersOf("VELK_REFUSE_WRITES_IN");
  }();
  return folders;
}

const Folders& RoomlessFolders() {
  static const Folders folders = [] {
    const preload::KeptErrno kept;
    return FoldersOf("VELK_SAY_NO_ROOM_IN");
  }();
  return folders;
}

// The path made absolute and canonical as far as it exists: the file itself, else its folder.
std::string Canonical(const char* path) {
  char resolved[PATH_MAX];
  if (::realpath(path, resolved)) return resolved;
  std::string whole = path;
  if (!whole.starts_with("/")) {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) whole = std::string(cwd) + "/" + whole;
  }
  const std::size_t slash = whole.rfind('/');
  if (slash == std::string::npos || slash == 0) return whole;
  if (::realpath(whole.substr(0, slash).c_str(), resolved)) return resolved + whole.substr(slash);
  return whole;
}

// The error of the folder the path lies in; 0 when it lies in none. errno is left as it was.
int ErrorIn(const Folders& folders, const char* path) {
  if (!path || folders.empty()) return 0;
  const preload::KeptErrno kept;
  const std::string canonical = Canonical(path);
  for (const auto& [folder, error] : folders)
    if (canonical == folder || canonical.starts_with(folder + "/")) return error;
  return 0;
}

int RefusedWith(const char* path) { return ErrorIn(RefusedFolders(), path); }

template <class F>
F Real(const char* name) {
  const preload::KeptErrno kept;
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool Writes(int flags) { return (flags & (O_CREAT | O_WRONLY | O_RDWR | O_TRUNC)) != 0; }

int Refuse(int error) {
  errno = error;
  return -1;
}

mode_t ModeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; }

void SayNothingFree(const char* path, struct statvfs* buf) {
  int error = RefusedWith(path);
  if (error == 0) error = ErrorIn(RoomlessFolders(), path);
  if (error == ENOSPC) buf->f_bavail = buf->f_bfree = 0;
  if (error == EROFS) buf->f_flag |= ST_RDONLY;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  static const auto real = Real<int (*)(const char*, int, ...)>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (const int error = Writes(flags) ? RefusedWith(path) : 0) return Refuse(error);
  return real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  static const auto real = Real<int (*)(const char*, int, ...)>("open64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (const int error = Writes(flags) ? RefusedWith(path) : 0) return Refuse(error);
  return real(path, flags, mode);
}

extern "C" int mkdir(const char* path, mode_t mode) {
  static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
  if (const int error = RefusedWith(path)) return Refuse(error);
  return real(path, mode);
}

extern "C" char* mkdtemp(char* pattern) {
  static const auto real = Real<char* (*)(char*)>("mkdtemp");
  if (const int error = RefusedWith(pattern)) {
    errno = error;
    return nullptr;
  }
  return real(pattern);
}

extern "C" int statvfs(const char* path, struct statvfs* buf) {
  static const auto real = Real<int (*)(const char*, struct statvfs*)>("statvfs");
  const int rc = real(path, buf);
  if (rc == 0) SayNothingFree(path, buf);
  return rc;
}

extern "C" int statvfs64(const char* path, struct statvfs64* buf) {
  static const auto real = Real<int (*)(const char*, struct statvfs64*)>("statvfs64");
  const int rc = real(path, buf);
  if (rc == 0) SayNothingFree(path, reinterpret_cast<struct statvfs*>(buf));
  return rc;
}
