// The process's open-file limit (RLIMIT_NOFILE), which bounds how many connections a server
// can hold at once. Most systems start a process with a small soft limit (1024) under a far
// larger hard one: a server that keeps hundreds of connections raises its soft limit to the
// hard one at start, which needs no privilege.
#pragma once

#include <cstddef>

namespace velk::net {

// The soft limit now in force; 0 when it cannot be read. An unlimited one reads as the
// largest std::size_t.
std::size_t OpenFileLimit();

// Raises the soft limit to the hard one; returns the soft limit in force afterwards (the
// old one when raising failed).
std::size_t RaiseOpenFileLimit();

}  // namespace velk::net
