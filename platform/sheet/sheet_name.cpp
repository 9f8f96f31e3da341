// See sheet_name.h.
#include "platform/sheet/sheet_name.h"

#include <string_view>

namespace velk::sheet {
namespace {

// Bytes of the UTF-8 sequence that begins with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string_view TrimApostrophes(std::string_view s) {
  while (!s.empty() && s.front() == '\'') s.remove_prefix(1);
  while (!s.empty() && s.back() == '\'') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SheetNameOf(const std::string& caption) {
  constexpr std::string_view kForbidden = "[]:*?/\\";
  std::string name;
  int units = 0;
  std::string_view rest = caption;
  while (!rest.empty()) {
    const std::size_t len = std::min(SequenceLength(static_cast<unsigned char>(rest[0])), rest.size());
    const int charUnits = len == 4 ? 2 : 1;  // beyond the basic plane: a surrogate pair
    if (units + charUnits > kMaxSheetNameUnits) break;
    if (len == 1 && kForbidden.find(rest[0]) != std::string_view::npos) {
      name += '_';
    } else {
      name.append(rest.substr(0, len));
    }
    units += charUnits;
    rest.remove_prefix(len);
  }
  name = std::string(TrimApostrophes(name));
  return name.empty() ? "Sheet1" : name;
}

}  // namespace velk::sheet
