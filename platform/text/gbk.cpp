// GBK <-> UTF-8 through glibc iconv. Conversion goes on past every fault: a character GBK
// cannot hold becomes '?', a byte sequence that is not GBK becomes U+FFFD. Each thread keeps
// its own pair of conversion descriptors, since an iconv_t carries shift state and must not
// be shared between threads.
//
// UTF-8 to GBK goes through a table instead: the GBK code of every character of the Basic
// Multilingual Plane, asked of iconv once per process. GBK holds no character beyond that
// plane and keeps no state between characters, so a text's GBK form is its characters'
// codes one after another, the same bytes iconv gives, for a table look-up a character
// where iconv cost a call and a buffer a text (lists compare names thousands of times).
#include "platform/text/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace velk::text {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of `in` as possible, appending to `out`. Returns the number of input
  // bytes consumed; stops early only at a sequence that cannot be converted.
  std::size_t Convert(std::string_view in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return 0;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, dst - buf);
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t cd_;
};

Converter& FromGbk() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// A character's GBK code: below 0x100 one byte, else two (lead byte first). kNoGbk for a
// character GBK cannot hold (no GBK trail byte is 0xFF, so no code is kNoGbk).
constexpr std::uint16_t kNoGbk = 0xFFFF;

std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

// The code of every character U+0000..U+FFFF as iconv converts it alone.
class GbkCodes {
 public:
  GbkCodes() : codes_(0x10000, kNoGbk) {
    Converter toGbk("GBK", "UTF-8");
    for (char32_t c = 0; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are no characters
      char utf8[3];
      const std::size_t n = EncodeUtf8(c, utf8);
      std::string gbk;
      if (toGbk.Convert(std::string_view(utf8, n), gbk) != n) continue;
      if (gbk.size() == 1) codes_[c] = static_cast<unsigned char>(gbk[0]);
      if (gbk.size() == 2)
        codes_[c] =
            static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[0]) << 8 | static_cast<unsigned char>(gbk[1]));
    }
  }
  std::uint16_t operator[](char32_t c) const { return c < 0x10000 ? codes_[c] : kNoGbk; }

 private:
  std::vector<std::uint16_t> codes_;
};

const GbkCodes& Codes() {
  static const GbkCodes codes;
  return codes;
}

// Length of the UTF-8 sequence starting at s[0] (1 for a stray byte, so that the
// caller always makes progress).
std::size_t Utf8CharLength(std::string_view s) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

// The character at the start of s as a code point, or -1 when s does not start with a
// well-formed UTF-8 sequence (overlong forms, surrogates and values past U+10FFFF are not).
// `length` is the sequence's length.
long DecodeUtf8(std::string_view s, std::size_t& length) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  length = Utf8CharLength(s);
  const unsigned char c = b(0);
  if (c < 0x80) return c;
  long cp;
  switch (length) {
    case 2: cp = (c & 0x1FL) << 6 | (b(1) & 0x3F); return cp >= 0x80 ? cp : -1;
    case 3:
      cp = (c & 0x0FL) << 12 | (b(1) & 0x3FL) << 6 | (b(2) & 0x3F);
      return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? cp : -1;
    case 4:
      cp = (c & 0x07L) << 18 | (b(1) & 0x3FL) << 12 | (b(2) & 0x3FL) << 6 | (b(3) & 0x3F);
      return cp >= 0x10000 && cp <= 0x10FFFF ? cp : -1;
    default: return -1;
  }
}

// The GBK code of the character at the start of s ('?' for one GBK cannot hold or a broken
// sequence); `length` is how many bytes of s it takes.
std::uint16_t NextGbkCode(std::string_view s, std::size_t& length) {
  long cp = static_cast<unsigned char>(s[0]);
  if (cp < 0x80)
    length = 1;
  else
    cp = DecodeUtf8(s, length);
  const std::uint16_t code = cp < 0 ? kNoGbk : Codes()[static_cast<char32_t>(cp)];
  return code == kNoGbk ? '?' : code;
}

// Calls put(byte) for each byte of the GBK form; true when no character became '?'.
template <class Put>
bool ForEachGbkByte(std::string_view utf8, Put put) {
  bool whole = true;
  while (!utf8.empty()) {
    std::size_t n;
    const std::uint16_t code = NextGbkCode(utf8, n);
    if (code == '?' && utf8[0] != '?') whole = false;
    if (code > 0xFF) put(static_cast<unsigned char>(code >> 8));
    put(static_cast<unsigned char>(code));
    utf8.remove_prefix(n);
  }
  return whole;
}

}  // namespace

GbkBytes::GbkBytes(std::string_view utf8) : rest_(utf8) {}

int GbkBytes::Next() {
  if (pending_ >= 0) {
    const int b = pending_;
    pending_ = -1;
    return b;
  }
  if (rest_.empty()) return -1;
  std::size_t n;
  const std::uint16_t code = NextGbkCode(rest_, n);
  rest_.remove_prefix(n);
  if (code > 0xFF) {
    pending_ = code & 0xFF;
    return code >> 8;
  }
  return code;
}

// Converting goes a character at a time, and a byte that is not a UTF-8 continuation byte
// (10xxxxxx) always begins a character: a sequence is its lead byte and continuation bytes
// only. So two texts' forms agree up to the last such byte that both texts share, and the
// comparison may start there instead of at the first byte.
int CompareAsGbk(std::string_view a, std::string_view b) {
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t same = 0;
  while (same < shorter && a[same] == b[same]) ++same;
  std::size_t start = same;
  const bool bothBegin = (same == a.size() || !continuation(a[same])) && (same == b.size() || !continuation(b[same]));
  if (!bothBegin && start > 0) {
    do --start;
    while (start > 0 && continuation(a[start]));
  }
  GbkBytes x(a.substr(start)), y(b.substr(start));
  for (;;) {
    const int p = x.Next(), q = y.Next();
    if (p != q) return p < q ? -1 : 1;  // an ended text (-1) comes first
    if (p < 0) return 0;
  }
}

bool FitsGbk(std::string_view utf8) {
  return ForEachGbkByte(utf8, [](unsigned char) {});
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  ForEachGbkByte(utf8, [&](unsigned char b) { out.push_back(static_cast<char>(b)); });
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  while (!gbk.empty()) {
    gbk.remove_prefix(FromGbk().Convert(gbk, out));
    if (gbk.empty()) break;
    out.append(kReplacementUtf8);
    gbk.remove_prefix(1);
  }
  return out;
}

std::size_t GbkPrefixLength(std::string_view gbk, std::size_t maxBytes) {
  std::size_t i = 0;
  while (i < gbk.size()) {
    // A lead byte with nothing after it is a cut character: it never belongs to a prefix.
    std::size_t n = IsGbkLead(static_cast<unsigned char>(gbk[i])) ? 2 : 1;
    if (i + n > gbk.size() || i + n > maxBytes) break;
    i += n;
  }
  return i;
}

std::size_t GbkSize(std::string_view utf8) {
  std::size_t size = 0;
  ForEachGbkByte(utf8, [&](unsigned char) { ++size; });
  return size;
}

std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes) {
  std::string gbk = Utf8ToGbk(utf8);
  if (gbk.size() <= maxBytes) return std::string(utf8);
  // Walk the UTF-8 text character by character so that the result is a prefix of the
  // caller's text (a character GBK cannot hold stays as it was, counted as its '?').
  std::size_t used = 0, pos = 0;
  while (pos < utf8.size()) {
    std::size_t n = Utf8CharLength(utf8.substr(pos));
    std::size_t size = static_cast<unsigned char>(utf8[pos]) < 0x80 ? 1 : GbkSize(utf8.substr(pos, n));
    if (used + size > maxBytes) break;
    used += size;
    pos += n;
  }
  return std::string(utf8.substr(0, pos));
}

}  // namespace velk::text
