// The pictures of the warehouse client: the three member kinds (style 32, 33, 34, as the
// bill client draws them) and business relations beside names, and the program's own (a
// stacked parcel) for its windows. Need the application object.
#pragma once

#include <QIcon>

namespace velk::warehouse {

QIcon PersonIcon(int memberStyle);
QIcon RelationIcon();
QIcon ProgramIcon();

}  // namespace velk::warehouse
