// The pictures of the warehouse client: the three member kinds (style 32, 33, 34, as the
// bill client draws them) and business relations beside names, and the program's own (a
// stacked parcel) for its windows. Need the application object.
#pragma once

#include <QIcon>

#include "billcommon/member_icons.h"

namespace velk::warehouse {

// The icons of the pages' maker lists (billcommon/member_icons.h).
inline constexpr billcommon::MemberIconIds kDravelMemberIcons{136, 137, 138};

QIcon PersonIcon(int memberStyle);
QIcon RelationIcon();
QIcon ProgramIcon();

}  // namespace velk::warehouse
