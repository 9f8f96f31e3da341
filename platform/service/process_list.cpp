// The /proc scan behind IsProcessRunning; see process_list.h.
#include "platform/service/process_list.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace velk::service {
namespace {

bool IsPidName(const char* s) {
  if (*s == '\0') return false;
  for (; *s; ++s)
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
  return true;
}

std::string LastPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The executable's file name of one process, or "" when neither source can be read.
std::string ExecutableName(const std::string& processDir) {
  char target[4096];
  const ssize_t n = ::readlink((processDir + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string path(target, static_cast<std::size_t>(n));
    // The kernel marks an executable replaced or removed since the start.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.ends_with(deleted)) path.resize(path.size() - deleted.size());
    return LastPart(path);
  }
  std::ifstream cmdline(processDir + "/cmdline", std::ios::binary);
  std::string first;
  std::getline(cmdline, first, '\0');
  return LastPart(first);
}

}  // namespace

bool IsProcessRunning(const std::string& name, const std::string& procRoot) {
  if (name.empty()) return false;
  DIR* dir = ::opendir(procRoot.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    if (IsPidName(entry->d_name)) found = ExecutableName(procRoot + "/" + entry->d_name) == name;
  }
  ::closedir(dir);
  return found;
}

}  // namespace velk::service
