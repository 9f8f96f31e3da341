// White space around typed names and texts: what a person adds by accident before or after
// a name is not part of it, so names are compared and stored without it.
#pragma once

#include <string>
#include <string_view>

namespace velk::text {

// The text without its leading and trailing white space (space, tab, CR, LF, FF, VT).
std::string TrimSpaces(std::string_view s);

}  // namespace velk::text
