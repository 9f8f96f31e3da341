// Level-1 block codec of the credential files (format in credential_codec.h). The
// compressor makes byte for byte the blocks of the published level-1 compressor: the same
// hash, the same match rules (a match source is never position 0, never 2 bytes back, and 1
// byte back only inside a run of one byte value), the same give-up rule and the same minimum
// core size of 9 bytes. Positions are signed so that the limits of a tiny input, which lie
// before its start, compare correctly.
#include "server/core/credential_codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velk::server {
namespace {

constexpr int kHashValues = 4096;
constexpr std::int64_t kUnconditionalMatchLen = 6;
constexpr std::int64_t kUncompressedEnd = 4;
constexpr std::size_t kControlWordSize = 4;
constexpr std::uint32_t kControlEnd = 1u << 31;
constexpr std::size_t kMinCoreSize = 9;
constexpr std::size_t kLongHeaderFrom = 216;
constexpr std::size_t kSlack = 400;
// A 3-byte match code yields at most 255 bytes: no block expands by more than this factor.
constexpr std::size_t kMaxExpansion = 85;

std::uint32_t Read3(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}

std::uint32_t Read4(const unsigned char* p) { return Read3(p) | std::uint32_t(p[3]) << 24; }

void WriteLE(unsigned char* p, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t HashOf(std::uint32_t v) { return ((v >> 12) ^ v) & (kHashValues - 1); }

// True when the n + 1 bytes from p on all hold one value.
bool SameRun(const unsigned char* p, int n) {
  while (n > 0 && p[n] == p[0]) --n;
  return n == 0;
}

class Compressor {
 public:
  Compressor(const unsigned char* in, std::size_t size, unsigned char* out)
      : in_(in),
        size_(size),
        out_(out),
        lastByte_(static_cast<std::int64_t>(size) - 1),
        lastMatchStart_(lastByte_ - kUnconditionalMatchLen - kUncompressedEnd) {}

  // Size of the compressed core, or 0 when the input does not shrink enough.
  std::size_t Run() {
    std::uint32_t fetch = src_ <= lastMatchStart_ ? Read3(in_) : 0;
    while (src_ <= lastMatchStart_) {
      if (control_ & 1) {
        if (GivesUp()) return 0;
        NextControlWord();
        fetch = Read3(in_ + src_);
      }
      if (TryMatch(fetch)) {
        fetch = Read3(in_ + src_);
        lits_ = 0;
      } else {
        ++lits_;
        out_[dst_++] = in_[src_++];
        control_ >>= 1;
        fetch = (fetch >> 8 & 0xffff) | std::uint32_t(in_[src_ + 2]) << 16;
      }
    }
    while (src_ <= lastByte_) {
      if (control_ & 1) NextControlWord();
      out_[dst_++] = in_[src_++];
      control_ >>= 1;
    }
    while ((control_ & 1) != 1) control_ >>= 1;
    WriteLE(out_ + controlPos_, (control_ >> 1) | kControlEnd, 4);
    return std::max(dst_, kMinCoreSize);
  }

 private:
  // Past half of the input, a core larger than the input less a 32nd of it is not worth it.
  bool GivesUp() const {
    auto done = static_cast<std::size_t>(src_);
    return done > (size_ >> 1) && dst_ > done - (done >> 5);
  }

  void NextControlWord() {
    WriteLE(out_ + controlPos_, (control_ >> 1) | kControlEnd, 4);
    controlPos_ = dst_;
    dst_ += kControlWordSize;
    control_ = kControlEnd;
  }

  bool TryMatch(std::uint32_t fetch) {
    const std::uint32_t hash = HashOf(fetch);
    const std::uint32_t cached = fetch ^ table_[hash].cache;
    table_[hash].cache = fetch;
    const std::int64_t o = table_[hash].offset;
    table_[hash].offset = static_cast<std::uint32_t>(src_);
    const bool usable = cached == 0 && o != 0 &&
                        (src_ - o > 2 || (src_ == o + 1 && lits_ >= 3 && src_ > 3 && SameRun(in_ + src_ - 3, 6)));
    if (!usable) return false;
    control_ = (control_ >> 1) | kControlEnd;
    if (in_[o + 3] != in_[src_ + 3]) {
      WriteLE(out_ + dst_, (3 - 2) | hash << 4, 2);
      src_ += 3;
      dst_ += 2;
      return true;
    }
    const std::size_t len = MatchLength(o);
    if (len < 18) {
      WriteLE(out_ + dst_, static_cast<std::uint32_t>(len - 2) | hash << 4, 2);
      dst_ += 2;
    } else {
      WriteLE(out_ + dst_, static_cast<std::uint32_t>(len) << 16 | hash << 4, 3);
      dst_ += 3;
    }
    return true;
  }

  // Length of a match of at least 4 bytes at src_ against o; advances src_ past it. Bytes
  // 5 and 6 are taken unconditionally; beyond them the match stops 4 bytes before the end
  // and at 255 bytes.
  std::size_t MatchLength(std::int64_t o) {
    const std::int64_t start = src_;
    src_ += 4;
    if (in_[o + (src_ - start)] == in_[src_]) {
      ++src_;
      if (in_[o + (src_ - start)] == in_[src_]) {
        const std::int64_t q = lastByte_ - kUncompressedEnd - start + 1;
        const std::int64_t remaining = std::min<std::int64_t>(q, 255);
        ++src_;
        while (in_[o + (src_ - start)] == in_[src_] && src_ - start < remaining) ++src_;
      }
    }
    return static_cast<std::size_t>(src_ - start);
  }

  struct Entry {
    std::uint32_t cache = 0;
    std::uint32_t offset = 0;  // 0: empty (position 0 is never a match source)
  };

  const unsigned char* in_;
  std::size_t size_;
  unsigned char* out_;
  const std::int64_t lastByte_;
  const std::int64_t lastMatchStart_;
  std::int64_t src_ = 0;
  std::size_t dst_ = kControlWordSize;
  std::size_t controlPos_ = 0;
  std::uint32_t control_ = kControlEnd;
  unsigned lits_ = 0;
  std::array<Entry, kHashValues> table_{};
};

// Number of literals that the low four control bits announce (bit 0 is known to be 0).
constexpr std::array<unsigned, 16> kLiteralRun = {4, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};

class Decompressor {
 public:
  Decompressor(const unsigned char* block, const CredentialBlockHeader& h, unsigned char* out)
      : in_(block),
        end_(h.blockSize),
        begin_(h.headerSize),
        src_(h.headerSize),
        out_(out),
        size_(static_cast<std::int64_t>(h.uncompressedSize)),
        lastMatchStart_(size_ - 1 - kUnconditionalMatchLen - kUncompressedEnd) {
    table_.fill(-1);
  }

  // True when the stream fills the output exactly and is used up by it.
  bool Run() { return Expand() && UsedUp(); }

 private:
  bool Expand() {
    while (dst_ < size_) {
      if (control_ == 1) {
        if (!Has(kControlWordSize)) return false;
        control_ = Read4(in_ + src_);
        src_ += kControlWordSize;
      }
      if (control_ & 1) {
        if (!Match()) return false;
      } else if (dst_ < lastMatchStart_) {
        if (!LiteralRun()) return false;
      } else {
        return Tail();
      }
    }
    return true;
  }

  // A compressed core shorter than 9 bytes is padded to 9; any other leftover means the
  // block holds more than its stated size.
  bool UsedUp() const { return src_ == end_ || (end_ - begin_ == kMinCoreSize && src_ <= end_); }

  bool Has(std::size_t n) const { return src_ <= end_ && n <= end_ - src_; }

  bool Match() {
    control_ >>= 1;
    if (!Has(2)) return false;
    const std::uint32_t code = std::uint32_t(in_[src_]) | std::uint32_t(in_[src_ + 1]) << 8;
    const std::int64_t from = table_[(code >> 4) & 0xfff];
    std::int64_t len;
    if (code & 0xf) {
      len = (code & 0xf) + 2;
      src_ += 2;
    } else {
      if (!Has(3)) return false;
      len = in_[src_ + 2];
      src_ += 3;
    }
    if (from < 0 || from >= dst_ || len < 3 || len > size_ - dst_) return false;
    for (std::int64_t i = 0; i < len; ++i) out_[dst_ + i] = out_[from + i];  // may overlap
    dst_ += len;
    HashUpTo(dst_ - len);
    lastHashed_ = dst_ - 1;  // positions inside a match are not hashed
    return true;
  }

  bool LiteralRun() {
    const unsigned n = kLiteralRun[control_ & 0xf];
    if (!Has(n)) return false;
    std::memcpy(out_ + dst_, in_ + src_, n);
    control_ >>= n;
    dst_ += n;
    src_ += n;
    HashUpTo(dst_ - 3);
    return true;
  }

  // The last bytes are literals; their control words are skipped unread.
  bool Tail() {
    while (dst_ < size_) {
      if (control_ == 1) {
        src_ += kControlWordSize;
        control_ = kControlEnd;
      }
      if (!Has(1)) return false;
      out_[dst_++] = in_[src_++];
      control_ >>= 1;
    }
    return true;
  }

  void HashUpTo(std::int64_t max) {
    while (lastHashed_ < max) {
      ++lastHashed_;
      table_[HashOf(Read3(out_ + lastHashed_))] = lastHashed_;
    }
  }

  const unsigned char* in_;
  std::size_t end_;
  std::size_t begin_;
  std::size_t src_;
  unsigned char* out_;
  const std::int64_t size_;
  const std::int64_t lastMatchStart_;
  std::int64_t dst_ = 0;
  std::int64_t lastHashed_ = -1;
  std::uint32_t control_ = 1;
  std::array<std::int64_t, kHashValues> table_;
};

}  // namespace

std::vector<unsigned char> CompressCredentialBlock(const unsigned char* input, std::size_t size) {
  if (size == 0 || size > kMaxCredentialBlockInput) return {};
  const std::size_t base = size < kLongHeaderFrom ? 3 : 9;
  std::vector<unsigned char> out(size + kSlack, 0);
  std::size_t total = 0;
  bool compressed = true;
  const std::size_t core = Compressor(input, size, out.data() + base).Run();
  if (core == 0) {
    std::memcpy(out.data() + base, input, size);
    total = base + size;
    compressed = false;
  } else {
    total = base + core;
  }
  unsigned char flags = compressed ? 1 : 0;
  if (base == 3) {
    out[1] = static_cast<unsigned char>(total);
    out[2] = static_cast<unsigned char>(size);
  } else {
    flags |= 2;
    WriteLE(out.data() + 1, static_cast<std::uint32_t>(total), 4);
    WriteLE(out.data() + 5, static_cast<std::uint32_t>(size), 4);
  }
  out[0] = flags | (1 << 2) | (1 << 6);
  out.resize(total);
  return out;
}

bool ReadCredentialBlockHeader(const unsigned char* data, std::size_t available, CredentialBlockHeader& h) {
  if (available < 3 || (data[0] & 0xFC) != 0x44) return false;
  const bool longHeader = (data[0] & 2) != 0;
  h.headerSize = longHeader ? 9 : 3;
  if (available < h.headerSize) return false;
  h.compressed = (data[0] & 1) != 0;
  h.blockSize = longHeader ? Read4(data + 1) : data[1];
  h.uncompressedSize = longHeader ? Read4(data + 5) : data[2];
  if (h.blockSize != available || h.blockSize < h.headerSize) return false;
  const std::size_t content = h.blockSize - h.headerSize;
  if (!h.compressed) return content == h.uncompressedSize;
  return h.uncompressedSize / kMaxExpansion <= content;
}

bool DecompressCredentialBlock(const unsigned char* block, std::size_t size, std::vector<unsigned char>& out) {
  out.clear();
  CredentialBlockHeader h;
  if (!ReadCredentialBlockHeader(block, size, h)) return false;
  out.resize(h.uncompressedSize);
  if (!h.compressed) {
    if (!out.empty()) std::memcpy(out.data(), block + h.headerSize, out.size());
    return true;
  }
  if (Decompressor(block, h, out.data()).Run()) return true;
  out.clear();
  return false;
}

}  // namespace velk::server
