// Reading and replacing one credential file: a single credential block (credential_codec.h)
// holding whole 55-byte records. Writing goes to a new file beside the old one, which is
// flushed to disk, given mode 0600 and renamed over the old name, and the folder is synced,
// so that a crash leaves either the old file or the new one, never a torn one, and once the
// folder is synced the new one.
#pragma once

#include <string>
#include <vector>

namespace velk::server {

enum class CredentialFileRead {
  kMissing,  // cannot be opened
  kRead,     // content holds the records' bytes (empty for an empty file)
  kDamaged,  // exists, but is no credential block: treated as holding nothing
};

CredentialFileRead ReadCredentialFile(const std::string& path, std::vector<unsigned char>& content);

enum class CredentialFileWrite {
  kWritten,  // in place, and the folder synced after the rename: it stays
  kFailed,   // not written: the old file is untouched
  // In place, but the sync of the folder after the rename failed: the running process reads
  // the new file, and so does a start after a crash of the process, but a machine that
  // stops before the folder is synced again may bring the old file back.
  kUnsynced,
};

// Writes the content as one block (an empty content gives an empty file).
CredentialFileWrite WriteCredentialFile(const std::string& path, const std::vector<unsigned char>& content);

}  // namespace velk::server
