// Runs one program with an argument list and waits for it, bounded: no shell ever parses
// anything, the program is named by an absolute path, its standard input is /dev/null and
// its standard output is captured (standard error is discarded). A program still running at
// the time-out is killed and reaped, so no call outlives its bound and no zombie is left.
#pragma once

#include <string>
#include <vector>

namespace velk::service {

struct CommandResult {
  bool started = false;   // the program could be run at all
  bool timedOut = false;  // killed at the time-out
  int exitCode = -1;      // the exit status when it ended by itself, else -1
  std::string output;     // standard output, at most 64 KiB

  bool Succeeded() const { return started && !timedOut && exitCode == 0; }
};

// `program` must be an absolute path; anything else is not run (started stays false).
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args, int timeoutMs);

}  // namespace velk::service
