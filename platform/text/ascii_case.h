// Names compared without regard to ASCII case, as settings keys, sections and column names
// are: "RequestPort" and "requestport" name the same key. Bytes outside A-Z (GBK or UTF-8
// text included) must match exactly.
#pragma once

#include <string_view>

namespace velk::text {

bool SameAsciiCaseless(std::string_view a, std::string_view b);

}  // namespace velk::text
