// Reading and replacing one credential file: a single credential block (credential_codec.h)
// holding whole 55-byte records. Writing goes to a new file beside the old one, which is
// flushed to disk, given mode 0600 and renamed over the old name, so that a crash leaves
// either the old file or the new one, never a torn one.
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

// Writes the content as one block (an empty content gives an empty file). False on any
// failure, the old file then being untouched.
bool WriteCredentialFile(const std::string& path, const std::vector<unsigned char>& content);

}  // namespace velk::server
