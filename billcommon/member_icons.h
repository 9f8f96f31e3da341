// The small pictures of the three kinds of member (style 32 a woman, 33 a man, 34 a unit)
// that the bill and warehouse clients show beside a member's name, drawn at run time. Needs
// the application object.
#pragma once

#include <QIcon>

#include "billcommon/member_icon_ids.h"

namespace velk::billcommon {

// A 16 x 16 picture for the member style; styles outside 32 to 34 get the man's.
QIcon MemberStyleIcon(int style);
// The icon of image (style - 32) of the set; a null icon for a style outside 32 to 34.
QIcon MemberIconOf(const MemberIconIds& icons, int style);

}  // namespace velk::billcommon
