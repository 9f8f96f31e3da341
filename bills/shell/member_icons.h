// The small pictures of the three kinds of member (style 32 a woman, 33 a man, 34 a unit)
// that the bill client shows beside a member's name, drawn at run time. Needs the
// application object.
#pragma once

#include <QIcon>

namespace velk::bills {

// A 16 x 16 picture for the member style; styles outside 32 to 34 get the man's.
QIcon MemberStyleIcon(int style);

}  // namespace velk::bills
