// Which member pictures a program's maker lists show, by resource id: a plain table without
// Qt, so that the page tables naming a set stay free of it. The pictures themselves are drawn
// in member_icons.h.
#pragma once

#include <array>

namespace velk::billcommon {

// The icons a maker list shows, by resource id, for member styles 32, 33 and 34 in that
// order. Each program names its own set; every set shows the same three pictures.
using MemberIconIds = std::array<int, 3>;

}  // namespace velk::billcommon
