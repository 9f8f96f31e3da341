// The date fields a window set to the server's system day ("today") when it opened. When the
// session moves on to a new day (a renewal after midnight or after a restart, notice 998),
// the fields that still show the day they were set to move with it, so that what the window
// queries takes in what was done on the new day; a date the user chose stays as it is.
//
//   m_day = SysDate();                                   // when the window opens
//   m_to->SetDateByString(m_day.c_str());
//   if (FollowSystemDay(m_day, SysDate(), {m_to})) ...   // before each query
#pragma once

#include <initializer_list>
#include <string>

#include "clientnet/ui/date_ctrl_ex.h"

namespace velk::clientui {

// `shownDay` is the day ("YYYY-MM-DD") the fields were set to; when `today` is another, each
// field that shows `shownDay` is set to `today` (by program: no change notification) and
// `shownDay` becomes `today`. True when the day moved.
bool FollowSystemDay(std::string& shownDay, const std::string& today, std::initializer_list<CDateCtrlEx*> dates);

}  // namespace velk::clientui
