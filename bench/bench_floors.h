// Floors that a bench measures beside its own work, in the same run and on the same disk,
// so that a goal stated as a ratio holds whatever else the machine is doing: a durable
// one-row commit of a keyed database (write-ahead log, synchronous=FULL, as the server's
// own file), and a 4 KiB write made durable with fdatasync. And the samples both are
// reported from: medians and upper percentiles in milliseconds. Header only: each bench is
// one program.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
