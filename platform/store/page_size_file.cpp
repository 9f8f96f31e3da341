// The page-size note beside a database file; see page_size_file.h.
#define SQLITE_HAS_CODEC 1
#include "platform/store/page_size_file.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store/sqlite_error.h"

namespace velk::store {
namespace {

bool IsPageSize(int bytes) { return bytes >= 512 && bytes <= 65536 && (bytes & (bytes - 1)) == 0; }

void SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) detail::ThrowStoreError(SQLITE_IOERR, "cannot sync " + path + ": " + std::strerror(errno));
}

}  // namespace

std::string PageSizePath(const std::string& dbPath) { return dbPath + ".pagesize"; }

int StoredPageSize(const std::string& dbPath) {
  std::ifstream in(PageSizePath(dbPath));
  if (!in) return kDefaultPageSize;
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  int bytes = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), bytes);
  if (ec != std::errc() ||
      s.find_first_not_of(" \r\n", static_cast<std::size_t>(end - s.data())) != std::string::npos || !IsPageSize(bytes))
    detail::ThrowStoreError(SQLITE_CORRUPT, PageSizePath(dbPath) + " names no page size");
  return bytes;
}

void StorePageSize(const std::string& dbPath, int bytes) {
  if (!IsPageSize(bytes)) detail::ThrowStoreError(SQLITE_MISUSE, "no page size: " + std::to_string(bytes));
  const std::string path = PageSizePath(dbPath);
  {
    std::ofstream out(path, std::ios::trunc);
    out << bytes << '\n';
    if (!out.flush()) detail::ThrowStoreError(SQLITE_CANTOPEN, "cannot write " + path);
  }
  SyncPath(path, O_RDONLY);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  SyncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace velk::store
