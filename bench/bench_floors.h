// Floors that a bench measures beside its own work, in the same run and on the same disk,
// so that a goal stated as a ratio holds whatever else the machine is doing: a durable
// one-row commit of a keyed database (write-ahead log, synchronous=FULL, as the server's
// own file), made in the bench's process or in a process of its own, and a 4 KiB write made
// durable with fdatasync. And the samples all are reported from: medians and upper
// percentiles in milliseconds. Header only: each bench is one program.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/store/database.h"

namespace velk::bench {

// Timings of one kind of work, in milliseconds.
class Samples {
 public:
  void Add(double millis) { values_.push_back(millis); }
  // Runs the work, keeps its time and returns it.
  template <class Work>
  double Time(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Add(millis);
    return millis;
  }
  void Merge(const Samples& other) { values_.insert(values_.end(), other.values_.begin(), other.values_.end()); }
  bool empty() const { return values_.empty(); }
  std::size_t size() const { return values_.size(); }
  // The value below which the share q of the samples lies (0.5: the median).
  double Quantile(double q) const {
    if (values_.empty()) return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
  }
  double Median() const { return Quantile(0.5); }

 private:
  std::vector<double> values_;
};

// One row inserted and committed in a keyed file of its own, as durably as the server
// commits: the least a saving request can cost on this disk.
class DurableCommitFloor {
 public:
  explicit DurableCommitFloor(const std::string& folder) {
    db_.Open(folder + "/floor.db", "floor key", true);
    db_.SetJournalMode(store::Database::JournalMode::kWriteAheadLog);
    db_.ExecScript("create table if not exists Floor(n INTEGER, t TEXT)");
  }
  void Commit() {
    db_.Begin();
    db_.Exec("insert into Floor(n,t) values(?,'one row')", ++n_);
    db_.Commit();
  }

 private:
  store::Database db_;
  long long n_ = 0;
};

// The same commit made by another process: the bench's own program started again as a
// helper that waits on a pipe, commits one row into a file of its own in the folder for each
// byte it reads and answers with the time the commit took there. The helper's figure is
// what a separate program pays on this disk, free of whatever the bench's process holds
// (its threads, its caches, the server it runs). The bench's main calls
// RunAsCommitFloorProcess first; the helper is started with fork and exec before anything
// else happens in the child.
inline constexpr const char* kCommitFloorProcessFlag = "--durable-commit-floor-process";

// In the helper (its first argument is the flag above): serves commits until its pipe
// closes and returns true; the bench's main then returns. Anywhere else: false.
inline bool RunAsCommitFloorProcess(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], kCommitFloorProcessFlag) != 0) return false;
  DurableCommitFloor floor(std::string(argv[2]) + "/separate");
  char ask = 0;
  while (::read(STDIN_FILENO, &ask, 1) == 1) {
    const auto start = std::chrono::steady_clock::now();
    floor.Commit();
    const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (::write(STDOUT_FILENO, &millis, sizeof millis) != static_cast<ssize_t>(sizeof millis)) break;
  }
  return true;
}

class SeparateProcessCommitFloor {
 public:
  explicit SeparateProcessCommitFloor(const std::string& folder) {
    const std::string dir = folder + "/separate";
    ::mkdir(dir.c_str(), 0700);
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return;
    self.resize(static_cast<std::size_t>(n));
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
      ::close(toChild[0]);
      ::close(toChild[1]);
      return;
    }
    std::string flag = kCommitFloorProcessFlag;
    std::string folderArg = folder;
    char* argv[] = {self.data(), flag.data(), folderArg.data(), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {  // only async-signal-safe calls until exec
      ::dup2(toChild[0], STDIN_FILENO);
      ::dup2(fromChild[1], STDOUT_FILENO);
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    ask_ = toChild[1];
    answer_ = fromChild[0];
    if (pid_ < 0) Close();
  }
  ~SeparateProcessCommitFloor() {
    Close();
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  SeparateProcessCommitFloor(const SeparateProcessCommitFloor&) = delete;
  SeparateProcessCommitFloor& operator=(const SeparateProcessCommitFloor&) = delete;

  // The time the helper's commit took, in milliseconds; a negative value when the helper is
  // gone.
  double Commit() {
    const char ask = 'c';
    double millis = -1;
    if (ask_ < 0 || ::write(ask_, &ask, 1) != 1) return -1;
    if (::read(answer_, &millis, sizeof millis) != static_cast<ssize_t>(sizeof millis)) return -1;
    return millis;
  }

 private:
  void Close() {
    for (int* fd : {&ask_, &answer_})
      if (*fd >= 0) {
        ::close(*fd);
        *fd = -1;
      }
  }
  pid_t pid_ = -1;
  int ask_ = -1, answer_ = -1;
};

// 4 KiB written at the start of a file of its own and made durable.
class SyncedWriteFloor {
 public:
  explicit SyncedWriteFloor(const std::string& folder)
      : fd_(::open((folder + "/floor.bin").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    block_.assign(4096, 'f');
  }
  ~SyncedWriteFloor() {
    if (fd_ >= 0) ::close(fd_);
  }
  SyncedWriteFloor(const SyncedWriteFloor&) = delete;
  SyncedWriteFloor& operator=(const SyncedWriteFloor&) = delete;
  bool Write() {
    return fd_ >= 0 && ::pwrite(fd_, block_.data(), block_.size(), 0) == static_cast<ssize_t>(block_.size()) &&
           ::fdatasync(fd_) == 0;
  }

 private:
  int fd_;
  std::string block_;
};

}  // namespace velk::bench
