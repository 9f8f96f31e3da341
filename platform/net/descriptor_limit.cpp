/*
 * Reads and raises the soft open-file limit through getrlimit and setrlimit. Count turns each
 * rlim_t into std::size_t, so an infinite limit, or one beyond std::size_t, reads as the largest
 * std::size_t. A failed read gives 0.
 */
#include "platform/net/descriptor_limit.h"

#include <sys/resource.h>

#include <limits>

namespace velk::net {
namespace {

std::size_t Count(rlim_t limit) {
  if (limit == RLIM_INFINITY || limit > std::numeric_limits<std::size_t>::max())
    return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(limit);
}

}  // namespace

std::size_t OpenFileLimit() {
  rlimit now{};
  if (::getrlimit(RLIMIT_NOFILE, &now) != 0) return 0;
  return Count(now.rlim_cur);
}

std::size_t RaiseOpenFileLimit() {
  rlimit now{};
  if (::getrlimit(RLIMIT_NOFILE, &now) != 0) return 0;
  if (now.rlim_cur != now.rlim_max) {
    rlimit raised = now;
    raised.rlim_cur = now.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) now = raised;
  }
  return Count(now.rlim_cur);
}

}  // namespace velk::net
