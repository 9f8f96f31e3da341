// Selection modes of the popup tree: which entries its OK (or a double-click) accepts.
// Clients open every selection dialog with SEL_ITEMS; an id picker that may stand for a
// whole tree or a directory (a list page's filter) takes SEL_ANY.
#pragma once

#include <cstdint>

namespace velk::selectlib {

inline constexpr std::uint8_t SEL_ANY = 1;          // any entry, roots and directories too
inline constexpr std::uint8_t SEL_ITEMS = 2;        // records of Style 32 or more only
inline constexpr std::uint8_t SEL_DIRECTORIES = 3;  // directories, groups and roots only

}  // namespace velk::selectlib
