// See instance_lock.h. The kernel drops the lock when the process ends, however it ends, so
// a crashed server never blocks the next start.
#include "server/app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "server/core/open_refusal.h"

namespace velk::server {

InstanceLock::~InstanceLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool InstanceLock::Acquire(const std::string& dataDir, Refusal* refusal) {
  std::error_code ec;
  if (!std::filesystem::exists(dataDir, ec)) {
    std::filesystem::create_directories(dataDir, ec);
    ::chmod(dataDir.c_str(), 0700);
  }
  const std::string path = dataDir + "/kestrune.lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (refusal) *refusal = {MSG_DATA_FOLDER_REFUSED, "不能建立或打开加锁文件" + path + "：" + std::strerror(errno)};
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (refusal)
      *refusal = errno == EWOULDBLOCK
                     ? Refusal{MSG_DATABASE_HELD, "另一个服务器正在使用数据文件夹" + dataDir, true}
                     : Refusal{MSG_DATA_FOLDER_REFUSED, "不能给文件" + path + "加锁：" + std::strerror(errno)};
    ::close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

}  // namespace velk::server
