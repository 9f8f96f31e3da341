// GBK <-> UTF-8 through glibc iconv. Conversion goes on past every fault: a character GBK
// cannot hold becomes '?', a byte sequence that is not GBK becomes U+FFFD. Each thread keeps
// its own pair of conversion descriptors, since an iconv_t carries shift state and must not
// be shared between threads.
#include "platform/text/gbk.h"

#include <iconv.h>

#include <cerrno>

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

Converter& ToGbk() {
  thread_local Converter c("GBK", "UTF-8");
  return c;
}

Converter& FromGbk() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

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

}  // namespace

bool FitsGbk(std::string_view utf8) {
  std::string out;
  return ToGbk().Convert(utf8, out) == utf8.size();
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    utf8.remove_prefix(ToGbk().Convert(utf8, out));
    if (utf8.empty()) break;
    out.push_back('?');
    utf8.remove_prefix(Utf8CharLength(utf8));
  }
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

std::size_t GbkSize(std::string_view utf8) { return Utf8ToGbk(utf8).size(); }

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
