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

  // False when another process holds the lock or the file cannot be made (*error says which).
  bool Acquire(const std::string& dataDir, std::string* error);

 private:
  int m_fd = -1;
};

}  // namespace velk::server
