// See child_process.h. fork and execve rather than posix_spawn: the child must ask for
// SIGTERM at its parent's death and close every descriptor it inherited (the test's own
// listening sockets among them) before the program starts.
#include "server/testing/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/testing/temp_folder.h"

// The C library's environment array, read only by ChildEnvironment, and only in the parent before
// the fork.
extern char** environ;

namespace velk::testing {
namespace {

using namespace std::chrono_literals;

// The descriptor number options.passFd takes in the child; when one is passed, close_range starts
// just above it, so descriptors 0 to 3 survive exec.
constexpr int kPassedFd = 3;

// The test's environment with the changes applied.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    // With no '=', find gives npos and the whole change is the name, so a bare "B" removes B.
    const std::string name = change.substr(0, change.find('='));
    // Matching "NAME=" rather than NAME alone keeps "FOO" from removing "FOOBAR=1"; removing first
    // also means a later change to the same name replaces an earlier one.
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    // For example, env {A=0, B=2, C=3} with changes {A=1, B} gives {C=3, A=1}: set entries go to
    // the end.
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

// A program named without a folder is looked up in PATH, as a shell would.
std::string ProgramPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to /usr/bin:/bin.
  std::string dirs = path ? path : "/usr/bin:/bin";
  // Using <= lets the last entry be taken; "/a::/b" gives "/a", "" and "/b", and empty entries are
  // skipped by the end > at test instead of meaning the current folder.
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  // Not found: the bare name is returned, execve fails on it, and the child ends with 127.
  return name;
}

// The pointers point into the strings' buffers, so the strings must outlive the fork and must not
// be resized; the trailing null is the end mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

int OpenOutput(const std::string& path) {
  // An empty path discards the output; an existing file is emptied.
  return ::open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void ExecChild(pid_t parent, const char* workDir, int in, int out, int err, int pass, char** argv,
                            char** envp) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The death signal is asked for only after the fork; a parent that died before that would never
  // send it, so the parent's pid captured before the fork is compared instead.
  if (::getppid() != parent) ::_exit(126);  // the parent is already gone
  // The child inherits the test's signal mask; emptying it lets the program start with every
  // signal deliverable.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  // Ignored dispositions survive exec, so these are put back to their defaults.
  for (int s : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &dfl, nullptr);
  // An empty workDir keeps the test's working directory.
  if (*workDir != '\0' && ::chdir(workDir) != 0) ::_exit(126);
  // Above every descriptor they go to, so no dup2 below overwrites another's source.
  in = ::fcntl(in, F_DUPFD, 10);
  out = ::fcntl(out, F_DUPFD, 10);
  err = ::fcntl(err, F_DUPFD, 10);
  if (pass >= 0) pass = ::fcntl(pass, F_DUPFD, 10);
  // dup2 clears close-on-exec on its target, so 0, 1 and 2 survive exec even though the pipe and
  // files were opened with O_CLOEXEC; 126 marks a failure here, 127 a failed exec.
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
      ::dup2(err, STDERR_FILENO) < 0)
    ::_exit(126);
  if (pass >= 0 && ::dup2(pass, kPassedFd) < 0) ::_exit(126);
  ::close_range(pass >= 0 ? kPassedFd + 1 : kPassedFd, ~0U, 0);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const ChildOptions& options) {
  std::vector<std::string> argStore = args;
  // execve does no PATH search, so argv[0] is resolved here.
  if (!argStore.empty()) argStore[0] = ProgramPath(argStore[0]);
  // argv and envp are built before the fork, so the child only has to pass pointers to execve.
  std::vector<std::string> envStore = ChildEnvironment(options.env);
  std::vector<char*> argv = Pointers(argStore);
  std::vector<char*> envp = Pointers(envStore);
  int input[2];
  // No program or no pipe leaves pid_ at -1, so valid() is false.
  if (args.empty() || ::pipe2(input, O_CLOEXEC) != 0) {
    error_ = "no program or no pipe";
    return;
  }
  const int out = OpenOutput(options.outFile);
  const int err = OpenOutput(options.errFile);
  if (out < 0 || err < 0) {
    error_ = "cannot open the output files: " + std::string(std::strerror(errno));
  } else {
    // Read before the fork for the child's check in ExecChild.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0)
      ExecChild(parent, options.workDir.c_str(), input[0], out, err, options.passFd, argv.data(), envp.data());
    // On failure pid_ is negative and the input loop below does not run.
    if (pid_ < 0) error_ = "fork: " + std::string(std::strerror(errno));
  }
  // The read end stays open here while the input is written: a child that ends without
  // reading can then never make the write fail with SIGPIPE, and a small input never blocks.
  for (std::size_t done = 0; pid_ > 0 && done < options.input.size();) {
    // A partial write is resumed from done; an error stops the input short without failing the
    // start.
    const ssize_t n = ::write(input[1], options.input.data() + done, options.input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Closing the write end gives the child end of file after the input; descriptors that failed to
  // open are -1 and skipped.
  for (int fd : {input[0], input[1], out, err})
    if (fd >= 0) ::close(fd);
}

// The source gets pid -1, so its destructor neither kills nor reaps the child it gave up.
ChildProcess::ChildProcess(ChildProcess&& o) noexcept
    : pid_(std::exchange(o.pid_, -1)), status_(o.status_), error_(std::move(o.error_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& o) noexcept {
  if (this != &o) {
    // The destructor kills and reaps any child this object still holds before it takes the
    // other's.
    this->~ChildProcess();
    pid_ = std::exchange(o.pid_, -1);
    status_ = o.status_;
    error_ = std::move(o.error_);
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  // A reaped child has a status and is left alone; a pid that was never started is below 1.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    Reap(0);
  }
}

bool ChildProcess::Reap(int flags) {
  // A child is reaped once; later calls use the cached status.
  if (status_) return true;
  int st = 0;
  pid_t r;
  do r = ::waitpid(pid_, &st, flags);
  while (r < 0 && errno == EINTR);
  // With WNOHANG a running child gives 0, so false means still running.
  if (r != pid_) return false;
  // exit(3) gives 3; death by SIGKILL (9) gives 137.
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return true;
}

bool ChildProcess::Running() { return pid_ > 0 && !Reap(WNOHANG); }

std::optional<ExitStatus> ChildProcess::WaitFor(std::chrono::milliseconds bound) {
  if (pid_ <= 0) return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + bound;
  // Polls every 5 ms; a zero bound checks once.
  while (!Reap(WNOHANG)) {
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(5ms);
  }
  return status_;
}

bool ChildProcess::Signal(int signal) { return Running() && ::kill(pid_, signal) == 0; }

std::optional<ExitStatus> ChildProcess::Terminate(std::chrono::milliseconds bound) {
  if (pid_ <= 0) return std::nullopt;
  Signal(SIGTERM);
  // The child may end between the check in Signal and the wait, which then reaps it.
  if (WaitFor(bound)) return status_;
  ::kill(pid_, SIGKILL);
  // After SIGKILL the child is still reaped and status_ is set, though nothing is returned.
  Reap(0);
  return std::nullopt;
}

ProgramRun RunProgram(const std::vector<std::string>& argv, ChildOptions options, std::chrono::milliseconds bound) {
  std::string ownFolder;
  if (options.outFile.empty() || options.errFile.empty()) {
    // A temporary folder is made only when a file is missing, and removed at the end.
    ownFolder = MakeTempFolder("velk-run");
    if (options.outFile.empty()) options.outFile = ownFolder + "/out";
    if (options.errFile.empty()) options.errFile = ownFolder + "/err";
  }
  ProgramRun run;
  {
    ChildProcess child(argv, options);
    const std::optional<ExitStatus> st = child.WaitFor(bound);
    run.exitStatus = st ? *st : -1;
    // A failed start's message goes before whatever the error file holds.
    if (!child.valid()) run.err = child.error();
  }  // killed here when it outlived the bound
  // The child object is gone by now, so a child that outlived the bound has been killed and reaped
  // before its files are read.
  run.out = ReadTextFile(options.outFile);
  run.err += ReadTextFile(options.errFile);
  if (!ownFolder.empty()) {
    std::error_code ec;
    // A removal failure goes into ec and is ignored.
    std::filesystem::remove_all(ownFolder, ec);
  }
  return run;
}

std::string ReadTextFile(const std::string& path) {
  // Binary mode keeps the bytes as written; a file that cannot be opened gives an empty stream and
  // so "".
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace velk::testing
