// See trim.h.
#include "platform/text/trim.h"

namespace velk::text {

std::string TrimSpaces(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t begin = s.find_first_not_of(kSpace);
  // Empty or all-white-space input has no non-space character and trims to empty; past here end is
  // at least begin.
  if (begin == std::string_view::npos) return {};
  const std::size_t end = s.find_last_not_of(kSpace);
  return std::string(s.substr(begin, end - begin + 1));
}

}  // namespace velk::text
