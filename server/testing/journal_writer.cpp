// See journal_writer.h.
#include "server/testing/journal_writer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velk::testing {
namespace {

constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::uint32_t kSector = 512;
constexpr std::uint32_t kNonce = 0x5eed1e55;
constexpr std::uint32_t kPendingByte = 0x40000000;  // SQLite's lock byte, whose page no page is

// Appends n as four bytes, most significant first: 0x00000200 becomes 00 00 02 00.
void Put(std::string& out, std::uint32_t n) {
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((n >> shift) & 0xff);
}

// Rounds the size up to a multiple of kSector with zero bytes: the 28-byte header becomes 512, and
// a size already on a boundary stays as it is.
void PadToSector(std::string& out) { out.resize((out.size() + kSector - 1) / kSector * kSector, '\0'); }

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void WriteJournal(const std::string& path, const JournalPages& journal) {
  const std::string from = Bytes(journal.pagesFrom);
  const auto pageSize = static_cast<std::uint32_t>(journal.pageSize);
  // Whole pages only: a part page at the file's end is left out of the size the header records.
  const auto filePages = static_cast<std::uint32_t>(from.size() / pageSize);
  std::vector<int> pages = journal.pages;
  if (pages.empty())
    for (std::uint32_t page = 1; page <= filePages; ++page) pages.push_back(static_cast<int>(page));
  std::string out(kMagic, kMagic + sizeof kMagic);
  Put(out, static_cast<std::uint32_t>(pages.size()));
  Put(out, kNonce);
  Put(out, filePages);
  Put(out, kSector);
  Put(out, pageSize);
  PadToSector(out);
  for (const int page : pages) {
    // Each page goes in as its 4-byte number, its pageSize bytes and its 4-byte checksum.
    const std::string bytes = from.substr((static_cast<std::size_t>(page) - 1) * pageSize, pageSize);
    std::uint32_t sum = kNonce;
    // For a 1024-byte page, the bytes at 824, 624, 424, 224 and 24 are summed onto the nonce; byte
    // 0 is never counted.
    for (int at = static_cast<int>(pageSize) - 200; at > 0; at -= 200) sum += static_cast<unsigned char>(bytes[at]);
    Put(out, static_cast<std::uint32_t>(page));
    out += bytes;
    Put(out, sum);
  }
  if (!journal.master.empty()) {
    PadToSector(out);
    // For the default page size of 1024 this is 1048577.
    Put(out, kPendingByte / pageSize + 1);
    out += journal.master;
    std::uint32_t sum = 0;
    for (const char c : journal.master) sum += static_cast<unsigned char>(c);
    Put(out, static_cast<std::uint32_t>(journal.master.size()));
    Put(out, sum);
    out.append(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
  }
  // Any earlier journal is replaced; the stream closes when the temporary is destroyed at the end
  // of the statement.
  std::ofstream(path + "-journal", std::ios::binary | std::ios::trunc) << out;
}

void WriteMasterJournal(const std::string& path, const std::vector<std::string>& files) {
  std::string names;
  for (const std::string& file : files) {
    // Each name is canonical and ends in a NUL.
    names += std::filesystem::weakly_canonical(file).string() + "-journal";
    names += '\0';
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << names;
}

}  // namespace velk::testing
