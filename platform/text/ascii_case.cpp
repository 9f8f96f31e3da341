// See ascii_case.h.
#include "platform/text/ascii_case.h"

namespace velk::text {
namespace {

// Only bytes A-Z are shifted down, so GBK or UTF-8 bytes, which may be negative as char, come back
// unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameAsciiCaseless(std::string_view a, std::string_view b) {
  // Folding maps each byte to one byte, so texts of different lengths can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace velk::text
