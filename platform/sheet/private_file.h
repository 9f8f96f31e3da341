// A new, empty file that only this user can read, in a fresh folder of its own under the
// user's temporary folder: "<temp>/velk-sheet-XXXXXX/<name>", folder 0700 (mkdtemp), file
// 0600. The file is made with O_EXCL and O_NOFOLLOW, so it never replaces an existing file
// and never goes through a link; the folder is new, so nobody else can have put anything
// there. The temporary folder is TMPDIR when that names an absolute path, else /tmp.
#pragma once

#include <string>

namespace velk::sheet {

struct PrivateFile {
  enum class Step { Done, Folder, File };
  Step failed = Step::Done;  // which step failed
  int error = 0;             // its errno
  std::string folder;
  std::string path;

  bool ok() const { return failed == Step::Done; }
};

std::string UserTempFolder();

// `name` is a plain file name of our own, never outside text. On failure nothing is left.
PrivateFile MakePrivateFile(const std::string& name);

// Removes the file and its folder (after a failed write).
void RemovePrivateFile(const PrivateFile& file);

}  // namespace velk::sheet
