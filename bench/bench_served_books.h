// Books built in the bench's own test server and served by the built `kestrune --headless`
// as a process of its own, as users run it: its memory is its own (ResidentMb, PeakSampler), and a
// profiler can be pointed at its pid alone. Header only: each bench is one program.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_rows_moved.h"
#include "server/core/settings.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/server_session.h"
#include "server/testing/test_server.h"

namespace velk::bench {

// The resident size (field "VmRSS:") or its high-water mark ("VmHWM:") of a process, in MB.
inline double ResidentMb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
  }
  return 0;
}

// The highest resident size of a process from now until Stop, sampled every 100 ms, in MB,
// and the median of the samples (read once stopped).
class PeakSampler {
 public:
  explicit PeakSampler(pid_t pid)
      : pid_(pid), peak_(ResidentMb(pid, "VmRSS:")), thread_([this] {
          while (running_) {
            samples_.push_back(ResidentMb(pid_, "VmRSS:"));
            peak_ = std::max(peak_.load(), samples_.back());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
        }) {}
  ~PeakSampler() { Stop(); }
  double Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    return peak_;
  }
  double Median() {
    Stop();
    if (samples_.empty()) return peak_;
    std::nth_element(samples_.begin(), samples_.begin() + samples_.size() / 2, samples_.end());
    return samples_[samples_.size() / 2];
  }

 private:
  const pid_t pid_;
  std::atomic<double> peak_;
  std::vector<double> samples_;  // the sampling thread's until Stop
  std::atomic<bool> running_{true};
  std::thread thread_;
};

// Stops the served process, gives it AnswersHeldMB=mb in its kestrune.ini and starts it
// again: a bench run at another cap of the answers held than the server's default. The
// bench ends when it cannot start.
inline void ServeWithAnswersHeld(testing::KestruneProcess& process, int mb) {
  process.Stop();
  std::ofstream(process.workDir() + "/kestrune.ini", std::ios::app) << "AnswersHeldMB=" << mb << "\n";
  if (process.Start()) return;
  std::fprintf(stderr, "kestrune did not start again: %s\n", process.lastError().c_str());
  std::exit(1);
}

// Whose schema the served Current.db has: the test server's (its file copied), or the
// binary's own: the binary makes its Current.db at a first start, with its own tables,
// indexes and page size, and the books' rows are moved into it (bench_rows_moved.h), so that
// another build of the server is measured on the indexes it made and reads.
enum class Schema { kTheBooks, kTheBinarys };

// The test server's schema for the kestrune built with the bench, the binary's own for
// another build (an older one, whose indexes differ).
inline Schema SchemaFor(const std::string& binary) {
  return binary == testing::KestruneBinary() ? Schema::kTheBooks : Schema::kTheBinarys;
}

// Takes the books of a test server (stopped here) into a kestrune process and starts it; the
// bench ends when it cannot start. `binary` may name another build of kestrune (an older one,
// to compare).
class ServedBooks {
 public:
  explicit ServedBooks(testing::TestServer& books, const std::string& binary = testing::KestruneBinary(),
                       Schema schema = Schema::kTheBooks)
      : process(binary) {
    books.MarkAccountsEstablished();
    books.Stop();
    if (schema == Schema::kTheBooks) {
      std::filesystem::copy(books.dataDir(), process.dataDir(), std::filesystem::copy_options::recursive);
    } else {
      StartOrEnd();
      process.Stop();
      TakeRows(books.dataDir());
    }
    StartOrEnd();
  }

  // The test server's administrator, signed in with the client kind.
  testing::ServerSession SignedIn(char clientKind = '5') const {
    testing::ServerSession session = process.Session("admin", "pw", clientKind);
    if (session.Login() != 1) {
      std::fprintf(stderr, "no sign-in: %s\n", session.lastMessage().c_str());
      std::exit(1);
    }
    return session;
  }

  testing::KestruneProcess process;

 private:
  void StartOrEnd() {
    if (process.Start()) return;
    std::fprintf(stderr, "kestrune did not start: %s\n%s\n", process.lastError().c_str(), process.Output().c_str());
    std::exit(1);
  }

  // The books' rows into the binary's Current.db, and every other file of their folder (the
  // credentials, bound to the books' SystemPara) in place of the binary's own.
  void TakeRows(const std::string& booksDir) {
    for (const auto& file : std::filesystem::directory_iterator(booksDir)) {
      const std::string name = file.path().filename().string();
      if (name.rfind("Current.db", 0) == 0 || name == "kestrune.lock") continue;
      std::filesystem::copy_file(file.path(), process.dataDir() + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    try {
      MoveRows(booksDir + "/Current.db", process.dataDir() + "/Current.db", server::ServerSettings{}.dbPassword);
    } catch (const store::DbError& e) {
      std::fprintf(stderr, "the books' rows did not move: %s\n", e.what());
      std::exit(1);
    }
  }
};

}  // namespace velk::bench
