// What a server loop does when it cannot go on (its wait failed, or something it called
// threw). Ending the loop alone left a process that was alive and deaf: its port no longer
// served, and a service manager saw a healthy server. The process ends instead, with a
// non-zero status and the failure on standard error, so that the service restarts it; the
// databases' journals make this as safe as any crash.
#pragma once

#include <string>

namespace velk::server {

inline constexpr int kLoopFailedStatus = 1;

// Writes "kestrune: <loop> failed: <what>" to standard error and ends the process at once.
[[noreturn]] void EndForFailedLoop(const std::string& loop, const std::string& what);

// The text of the exception being handled; for a loop's catch (...).
std::string CurrentExceptionText();

}  // namespace velk::server
