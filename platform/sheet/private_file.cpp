// See private_file.h.
#include "platform/sheet/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace velk::sheet {

std::string UserTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // A TMPDIR that is unset, empty or relative is ignored, so the folder never depends on the
  // working directory.
  if (tmp != nullptr && tmp[0] == '/') return tmp;
  return "/tmp";
}

PrivateFile MakePrivateFile(const std::string& name) {
  PrivateFile file;
  std::string folder = UserTempFolder();
  // UserTempFolder never returns an empty string, so back() is defined; a TMPDIR of "/" keeps its
  // single slash.
  if (folder.back() != '/') folder += '/';
  folder += "velk-sheet-XXXXXX";
  // mkdtemp rewrites the six X's inside folder's own buffer, so afterwards folder names the folder
  // it created with mode 0700.
  if (::mkdtemp(folder.data()) == nullptr) {
    file.failed = PrivateFile::Step::Folder;
    file.error = errno;
    return file;
  }
  const std::string path = folder + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  // The umask may have taken bits from 0600; the file must be writable again by its owner.
  if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    file.failed = PrivateFile::Step::File;
    file.error = errno;
    // Removing the file before the folder matters, since rmdir only takes an empty folder; this is
    // how a failure leaves nothing behind.
    if (fd >= 0) {
      ::close(fd);
      ::unlink(path.c_str());
    }
    ::rmdir(folder.c_str());
    return file;
  }
  ::close(fd);
  file.folder = folder;
  file.path = path;
  return file;
}

void RemovePrivateFile(const PrivateFile& file) {
  // Either field is empty for a PrivateFile whose making failed, and that step is then skipped;
  // unlinking first lets rmdir succeed.
  if (!file.path.empty()) ::unlink(file.path.c_str());
  if (!file.folder.empty()) ::rmdir(file.folder.c_str());
}

}  // namespace velk::sheet
