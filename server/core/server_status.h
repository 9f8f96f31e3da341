// The server's status line: the server clock to the minute and the state of the clock and
// the database, as the result of CDBAccess::GetServerStatus gives them.
//   -2:    "%4d年%02d月%02d日 %02d时%02d分 [数据库异常] "
//    0:    "%4d年%02d月%02d日 %02d时%02d分 [时钟正常] "
//   other: "%4d年%02d月%02d日 %02d时%02d分 [时钟异常]"
#pragma once

#include <string>

#include "platform/clock/clock.h"

namespace velk::server {

std::string FormatStatusLine(int status, const clock::DateTime& when);

}  // namespace velk::server
