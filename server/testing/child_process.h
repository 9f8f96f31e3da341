// Child processes for tests: a built program started with an argument list (no shell) in a
// working folder, its standard input given as text, its output written to files, waited for
// with a bound and ended by a signal. The child gets SIGTERM when the test process dies, so
// a crashed test leaves no server or X display running behind it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velk::testing {

struct ChildOptions {
  std::string workDir;  // empty: the test's working directory
  std::string input;    // the whole standard input (small: it is written before the start returns)
  std::string outFile;  // standard output to this file (created or emptied); empty: /dev/null
  std::string errFile;  // standard error likewise
  // Changes to the environment the test runs in: NAME=value sets, a bare NAME removes.
  std::vector<std::string> env;
  // A descriptor of the test process the child gets as descriptor 3 (Xvfb's -displayfd);
  // -1: none.
  int passFd = -1;
};

// How a child ended: its exit code, or 128 + the signal that ended it.
using ExitStatus = int;

class ChildProcess {
 public:
  ChildProcess() = default;
  // Starts argv[0] (a path, or a name looked up in PATH) with the arguments; valid() is false with error() when it
  // could not be started (a program that cannot be executed ends with 127).
  ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options);
  ChildProcess(ChildProcess&& o) noexcept;
  ChildProcess& operator=(ChildProcess&& o) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // a child still running is killed (SIGKILL) and reaped

  bool valid() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& error() const { return error_; }

  bool Running();  // started and not ended yet (reaps it when it has ended)
  // The status once it has ended within the bound; nothing when it still runs.
  std::optional<ExitStatus> WaitFor(std::chrono::milliseconds bound);
  bool Signal(int signal);  // false when it no longer runs
  // SIGTERM, then the wait; SIGKILL when it outlives the bound (and nothing is returned).
  std::optional<ExitStatus> Terminate(std::chrono::milliseconds bound);
  std::optional<ExitStatus> status() const { return status_; }  // once ended

 private:
  bool Reap(int flags);
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  std::string error_;
};

// Runs the program to its end within the bound; the output files of `options` (or two of
// its own under the working folder when they are not given) are read back. exitStatus is
// -1 when it had to be killed.
struct ProgramRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};
ProgramRun RunProgram(const std::vector<std::string>& argv, ChildOptions options,
                      std::chrono::milliseconds bound = std::chrono::seconds(60));

// A whole file as text ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);

}  // namespace velk::testing
