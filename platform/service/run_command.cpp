// fork/exec with a pipe for standard output. Everything the child needs (argument vector,
// descriptors) is prepared before fork, so the child only calls async-signal-safe functions
// (dup2, execv, _exit): the caller may be one thread of many.
#include "platform/service/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace velk::service {
namespace {

constexpr std::size_t kMaxOutput = 64 * 1024;
constexpr int kExecFailed = 127;

using SteadyClock = std::chrono::steady_clock;

int MillisecondsLeft(SteadyClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads the child's output until it closes the pipe or the deadline passes; true when the
// pipe was closed (the child ended or closed its output).
bool ReadUntilClosed(int fd, SteadyClock::time_point deadline, std::string& output) {
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return true;
    if (output.size() < kMaxOutput)
      output.append(buf, std::min<std::size_t>(static_cast<std::size_t>(got), kMaxOutput - output.size()));
  }
}

// Waits for the child to end until the deadline; false when it still runs.
bool WaitForExit(pid_t pid, SteadyClock::time_point deadline, int& status) {
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;  // already reaped elsewhere: nothing to wait for
    if (SteadyClock::now() >= deadline) return false;
    ::usleep(5000);
  }
}

void KillAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
  CommandResult result;
  if (program.empty() || program[0] != '/') return result;
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(kExecFailed);
  }
  ::close(out[1]);
  ::close(devNull);
  if (pid < 0) {
    ::close(out[0]);
    return result;
  }

  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
  const bool closed = ReadUntilClosed(out[0], deadline, result.output);
  ::close(out[0]);
  int status = 0;
  if (!closed || !WaitForExit(pid, deadline, status)) {
    KillAndReap(pid);
    result.started = true;
    result.timedOut = true;
    return result;
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    result.started = result.exitCode != kExecFailed || ::access(program.c_str(), X_OK) == 0;
  } else {
    result.started = true;
  }
  return result;
}

}  // namespace velk::service
