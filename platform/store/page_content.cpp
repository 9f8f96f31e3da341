// See page_content.h.
#include "platform/store/page_content.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/store/file_key.h"
#include "platform/store/sqlite_error.h"

namespace velk::store {
namespace {

constexpr int kSaltBytes = FileKey::kSaltBytes;  // page 1 begins with the file's salt
constexpr int kReserveBytes = 48;                // the IV (16), the HMAC (20), padded to the cipher's block
constexpr int kIvBytes = 16;

class File {
 public:
  explicit File(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) detail::ThrowStoreError(SQLITE_CANTOPEN, "cannot open " + path + ": " + std::strerror(errno));
  }
  ~File() { ::close(fd_); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  void Read(std::vector<unsigned char>& page, off_t at) const {
    if (::pread(fd_, page.data(), page.size(), at) != static_cast<ssize_t>(page.size()))
      detail::ThrowStoreError(SQLITE_IOERR_READ, "cannot read " + path_ + " at " + std::to_string(at));
  }

 private:
  std::string path_;
  int fd_;
};

// The 32 key bytes of the raw key's text x'<64 hex digits>'.
std::array<unsigned char, FileKey::kKeyBytes> KeyBytes(const FileKey& key) {
  std::array<unsigned char, FileKey::kKeyBytes> bytes{};
  const std::string_view text = key.text();
  // Expects lowercase hex after the two leading characters "x'": for "x'0a…", bytes[0] is 0 << 4 |
  // 10 = 10.
  auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>(digit(text[2 + 2 * i]) << 4 | digit(text[3 + 2 * i]));
  return bytes;
}

class Decipher {
 public:
  // ctx_ can be null if allocation fails; Content then returns empty, so every changed page counts
  // as differing.
  explicit Decipher(const FileKey& key) : key_(KeyBytes(key)), ctx_(EVP_CIPHER_CTX_new()) {}
  ~Decipher() {
    // Wipes the key bytes before the object goes away.
    OPENSSL_cleanse(key_.data(), key_.size());
    EVP_CIPHER_CTX_free(ctx_);
  }
  Decipher(const Decipher&) = delete;
  Decipher& operator=(const Decipher&) = delete;

  // The content of the page; empty when it cannot be deciphered.
  std::vector<unsigned char> Content(const std::vector<unsigned char>& page, bool first) {
    const int from = first ? kSaltBytes : 0;
    // For a 1024-byte page 1 with a 16-byte salt, 1024 - 16 - 48 = 960 bytes are enciphered; the
    // other pages have 1024 - 48 = 976.
    const int size = static_cast<int>(page.size()) - from - kReserveBytes;
    std::vector<unsigned char> content(static_cast<std::size_t>(size));
    int got = 0;
    // The IV is the first kIvBytes of the reserve, which sits right after the enciphered bytes.
    const unsigned char* iv = page.data() + from + size;
    // The context is re-initialised for each page with that page's IV. With padding off, a size
    // that is not a whole number of blocks gives got below size, which returns empty.
    if (!ctx_ || EVP_DecryptInit_ex(ctx_, EVP_aes_256_cbc(), nullptr, key_.data(), iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx_, 0) != 1 ||
        EVP_DecryptUpdate(ctx_, content.data(), &got, page.data() + from, size) != 1 || got != size)
      return {};
    return content;
  }

 private:
  std::array<unsigned char, FileKey::kKeyBytes> key_;
  EVP_CIPHER_CTX* ctx_;
};

}  // namespace

bool SamePages(const std::string& a, const std::string& b, const FileKey& key, int pageSize) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(a, ec);
  // Files of different or unreadable sizes differ without being opened.
  if (ec || std::filesystem::file_size(b, ec) != size || ec) return false;
  // A page must have room for the salt, the reserve and an IV. Two empty files pass and return
  // true.
  if (pageSize <= kSaltBytes + kReserveBytes + kIvBytes || size % static_cast<std::uintmax_t>(pageSize) != 0)
    return false;
  const File fileA(a), fileB(b);
  Decipher decipher(key);
  std::vector<unsigned char> pageA(static_cast<std::size_t>(pageSize)), pageB(pageA.size());
  // Read throws if a file gets shorter during the loop.
  for (std::uintmax_t at = 0; at < size; at += static_cast<std::uintmax_t>(pageSize)) {
    fileA.Read(pageA, static_cast<off_t>(at));
    fileB.Read(pageB, static_cast<off_t>(at));
    if (pageA == pageB) continue;
    // A different salt on page 1 decides the result without deciphering.
    if (at == 0 && !std::equal(pageA.begin(), pageA.begin() + kSaltBytes, pageB.begin())) return false;
    const std::vector<unsigned char> contentA = decipher.Content(pageA, at == 0);
    // If A does not decipher, the pages differ, even if B also fails.
    if (contentA.empty() || contentA != decipher.Content(pageB, at == 0)) return false;
  }
  return true;
}

}  // namespace velk::store
