// FileKey: see file_key.h. The keys some holder keeps are listed by file; the list's mutex
// is held while a key is derived, so that the callers that come meanwhile (a server's
// first requests beside the thread that keys its readers ahead) wait for that one
// derivation instead of each running its own.
#include "platform/store/file_key.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace velk::store {
namespace {

struct Kept {
  std::string path;
  std::weak_ptr<const FileKey> key;
};

std::mutex g_keptMutex;
std::vector<Kept> g_kept;  // at most one a file, the one derived last

// The salt SQLCipher wrote at the head of the file; false when there is none to read.
template <class Salt>
bool ReadSalt(const std::string& path, Salt& salt) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = ::pread(fd, salt.data(), salt.size(), 0);
  ::close(fd);
  return got == static_cast<ssize_t>(salt.size());
}

}  // namespace

FileKey::FileKey(std::string path, const Salt& salt, const std::string& passphrase)
    : path_(std::move(path)), salt_(salt), passphrase_(passphrase) {}

FileKey::~FileKey() {
  OPENSSL_cleanse(text_.data(), text_.size());
  OPENSSL_cleanse(passphrase_.data(), passphrase_.size());
}

bool FileKey::Fits(const std::string& path, const Salt& salt, const std::string& passphrase) const {
  return path_ == path && salt_ == salt && passphrase_.size() == passphrase.size() &&
         CRYPTO_memcmp(passphrase_.data(), passphrase.data(), passphrase.size()) == 0;
}

bool FileKey::Derive() {
  unsigned char key[kKeyBytes];
  const bool derived = PKCS5_PBKDF2_HMAC_SHA1(passphrase_.data(), static_cast<int>(passphrase_.size()), salt_.data(),
                                              static_cast<int>(salt_.size()), kRounds, kKeyBytes, key) == 1;
  if (derived) {
    static constexpr char kHex[] = "0123456789abcdef";
    text_[0] = 'x';
    text_[1] = '\'';
    for (int i = 0; i < kKeyBytes; ++i) {
      text_[2 + 2 * i] = kHex[key[i] >> 4];
      text_[3 + 2 * i] = kHex[key[i] & 0xf];
    }
    text_.back() = '\'';
  }
  OPENSSL_cleanse(key, sizeof key);
  return derived;
}

std::shared_ptr<const FileKey> FileKey::Of(const std::string& path, const std::string& passphrase) {
  Salt salt{};
  if (!ReadSalt(path, salt)) return nullptr;
  std::lock_guard<std::mutex> lock(g_keptMutex);
  std::erase_if(g_kept, [](const Kept& k) { return k.key.expired(); });
  const auto kept = std::find_if(g_kept.begin(), g_kept.end(), [&](const Kept& k) { return k.path == path; });
  if (kept != g_kept.end()) {
    if (std::shared_ptr<const FileKey> key = kept->key.lock(); key && key->Fits(path, salt, passphrase)) return key;
  }
  std::shared_ptr<FileKey> fresh(new FileKey(path, salt, passphrase));
  if (!fresh->Derive()) return nullptr;
  if (kept != g_kept.end())
    kept->key = fresh;
  else
    g_kept.push_back({path, fresh});
  return fresh;
}

}  // namespace velk::store
