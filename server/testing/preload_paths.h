// What the libraries the tests preload into a kestrune process (checkpoint_kill, failing_reads,
// failing_sync) share: the path a descriptor was opened on, read back from /proc so that none of
// them tracks the process's opens, and the caller's errno kept across their own checks, since a
// wrapped call that succeeds must leave errno as the caller had it. Header-only, on the C and C++
// libraries alone: a preload links nothing of the project.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace velk::testing::preload {

// The path the descriptor names; empty when it cannot be read.
inline std::string PathOf(int fd) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

inline bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Puts errno back, when it goes out of scope, as it was when this was made: readlink, access,
// stat and lseek in a check set it when they fail, which the caller of a wrapped call that
// succeeded must not see.
class KeptErrno {
 public:
  KeptErrno() = default;
  KeptErrno(const KeptErrno&) = delete;
  KeptErrno& operator=(const KeptErrno&) = delete;
  ~KeptErrno() { errno = saved_; }

 private:
  int saved_ = errno;
};

}  // namespace velk::testing::preload
