// See hot_journal.h.
#include "platform/store/hot_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velk::store {
namespace {

constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// SQLite's longest path; a longer "name" is none.
constexpr std::uint32_t kLongestMaster = 512;

std::uint32_t BigEndian(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
         static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool Read(void* into, std::size_t size, off_t at) const {
    return fd_ >= 0 && ::pread(fd_, into, size, at) == static_cast<ssize_t>(size);
  }

 private:
  int fd_;
};

// The master journal's name at the end of the journal, as SQLite reads it: empty when the
// journal ends otherwise, or when the sum of the name's bytes does not add up (a torn sector:
// SQLite then plays the journal back as one of no master).
std::string MasterNamed(const File& journal, std::uintmax_t size) {
  constexpr std::size_t kTail = 16;  // length, sum, magic
  if (size < kTail) return "";
  std::array<unsigned char, kTail> tail{};
  if (!journal.Read(tail.data(), tail.size(), static_cast<off_t>(size - kTail))) return "";
  if (!std::equal(kJournalMagic.begin(), kJournalMagic.end(), tail.begin() + 8)) return "";
  const std::uint32_t length = BigEndian(tail.data());
  if (length == 0 || length >= kLongestMaster || length > size - kTail) return "";
  std::vector<char> name(length);
  if (!journal.Read(name.data(), length, static_cast<off_t>(size - kTail - length))) return "";
  std::uint32_t sum = BigEndian(tail.data() + 4);
  for (const char c : name) sum -= static_cast<std::uint32_t>(static_cast<unsigned char>(c));
  return sum == 0 ? std::string(name.begin(), name.end()) : std::string();
}

}  // namespace

JournalBeside JournalOf(const std::string& path) {
  const std::string journalPath = path + "-journal";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(journalPath, ec);
  if (ec || size == 0 || std::filesystem::file_size(path, ec) == 0 || ec) return {};
  const File journal(journalPath);
  unsigned char first = 0;
  if (!journal.Read(&first, 1, 0) || first == 0) return {};
  JournalBeside beside;
  beside.master = MasterNamed(journal, size);
  beside.hot = beside.master.empty() || std::filesystem::exists(beside.master, ec);
  return beside;
}

}  // namespace velk::store
