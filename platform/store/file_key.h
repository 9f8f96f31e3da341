// FileKey: the key SQLCipher derives from the passphrase for one database file, derived here
// once and given to every further connection on that file in its raw form, so that keying
// a connection costs next to nothing instead of a derivation of its own (tens of
// milliseconds of the processor, more on a busy machine).
//
// SQLCipher 3 derives a file's key as PBKDF2-HMAC-SHA1 of the passphrase, salted with the
// file's first 16 bytes (random, written when the file is made), 64,000 rounds, 32 bytes.
// A connection keyed with the text x'<64 hex digits>' takes those bytes as its key as they
// are, reads the salt from the file itself and derives the pages' authentication key from
// both just as it does after a passphrase.
//
// The raw key opens nothing its passphrase does not: derived from a wrong passphrase it is a
// wrong key, which the first read refuses as it refuses the passphrase. It reaches SQLCipher
// through sqlite3_key only, never as SQL text that a message could quote, and lives only
// while some holder keeps it: wiped when the last one lets go.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace velk::store {

class FileKey {
 public:
  static constexpr int kRounds = 64000;  // SQLCipher 3's, which the store never changes
  static constexpr int kSaltBytes = 16;
  static constexpr int kKeyBytes = 32;

  // The key of the file at path under the passphrase. While some holder keeps it, every
  // other call for the same file, salt and passphrase gets the same key without deriving it
  // again; a caller that comes while it is being derived waits for it. Null when the file
  // has no salt to read yet (missing, or shorter than the salt) or the derivation fails:
  // the caller then keys with the passphrase.
  static std::shared_ptr<const FileKey> Of(const std::string& path, const std::string& passphrase);

  FileKey(const FileKey&) = delete;
  FileKey& operator=(const FileKey&) = delete;
  ~FileKey();

  // The raw key's text, x'<64 hex digits>', for sqlite3_key.
  std::string_view text() const { return {text_.data(), text_.size()}; }

 private:
  using Salt = std::array<unsigned char, kSaltBytes>;
  FileKey(std::string path, const Salt& salt, const std::string& passphrase);
  bool Fits(const std::string& path, const Salt& salt, const std::string& passphrase) const;
  bool Derive();

  const std::string path_;
  const Salt salt_;
  std::string passphrase_;  // to know the key again; wiped with it
  std::array<char, 3 + 2 * kKeyBytes> text_{};
};

}  // namespace velk::store
