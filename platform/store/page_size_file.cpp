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
#include <string>

#include "platform/store/sqlite_error.h"

namespace velk::store {
namespace {

bool IsPageSize(int bytes) { return bytes >= 512 && bytes <= 65536 && (bytes & (bytes - 1)) == 0; }

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) detail::ThrowStoreError(SQLITE_IOERR, "cannot sync " + folder + ": " + std::strerror(errno));
}

// The whole text in a new file of the owner's only, synced; false (errno set) when any step fails.
bool WriteWhole(const std::string& path, const std::string& text) {
  ::unlink(path.c_str());  // one an interrupted write left, whatever its mode
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = done == text.size() && ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return written;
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
    detail::ThrowOpenRefused(OpenRefused::Reason::kPageSizeNote, SQLITE_CANTOPEN,
                             PageSizePath(dbPath) + " names no page size: remove it");
  return bytes;
}

// Written beside the note and renamed over it, so that a kill or a power cut at any moment
// leaves the earlier note or the new one whole: a note truncated and written in place was
// found empty after a kill between the two, and nothing opened until a person removed it.
void StorePageSize(const std::string& dbPath, int bytes) {
  if (!IsPageSize(bytes)) detail::ThrowStoreError(SQLITE_MISUSE, "no page size: " + std::to_string(bytes));
  const std::string path = PageSizePath(dbPath);
  const std::string written = path + ".new";
  if (!WriteWhole(written, std::to_string(bytes) + "\n") || ::rename(written.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(written.c_str());
    detail::ThrowStoreError(SQLITE_CANTOPEN, "cannot write " + path + ": " + why);
  }
  const std::string folder = std::filesystem::path(path).parent_path().string();
  SyncFolder(folder.empty() ? "." : folder);
}

}  // namespace velk::store
