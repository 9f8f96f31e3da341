// std::_Exit rather than exit: the other threads are still running, and the destructors
// exit runs would pull their objects from under them. Standard output is not flushed: a
// reader that stopped taking it would keep the process from ending.
#include "server/core/loop_failure.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace velk::server {

void EndForFailedLoop(const std::string& loop, const std::string& what) {
  std::fprintf(stderr, "kestrune: %s failed: %s\n", loop.c_str(), what.c_str());
  std::fflush(stderr);
  std::_Exit(kLoopFailedStatus);
}

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown exception";
  }
}

}  // namespace velk::server
