// One server per data folder: an exclusive flock on <dataDir>/kestrune.lock, held until the
// process ends. The data folder is made (mode 0700) when missing, since the lock lives in it.
#pragma once

#include <string>

namespace velk::server {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Why the lock was not taken: the cause's line (open_refusal.h: another server, or a
  // folder that cannot be written) and the system's words.
  struct Refusal {
    const char* cause = nullptr;
    std::string detail;
    bool held = false;  // another process holds it
  };
  // False when another process holds the lock or the file cannot be made.
  bool Acquire(const std::string& dataDir, Refusal* refusal);

 private:
  int m_fd = -1;
};

}  // namespace velk::server
