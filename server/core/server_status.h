// The server's status line: the server clock to the minute and the state of the clock and
// the database, as the result of CDBAccess::GetServerStatus gives them.
//   -2:    "%4d年%02d月%02d日 %02d时%02d分 [数据库异常] "
//    0:    "%4d年%02d月%02d日 %02d时%02d分 [时钟正常] "
//   other: "%4d年%02d月%02d日 %02d时%02d分 [时钟异常]"
// And the lines the server without a window prints on standard output around its status
// lines, once both ports are open, when the program WatchProcess names is found not running
// (the window says that one on standard error as it closes), and once it has stopped:
//   "kestrune: 开始服务，请求端口6666，通知端口6668，数据文件夹data"
//   "kestrune: kestrune.ini中WatchProcess所指的程序[x]没有在运行，服务器随之停止"
//   "kestrune: 服务已停止"
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock/clock.h"

namespace velk::server {

std::string FormatStatusLine(int status, const clock::DateTime& when);

// The serving line up to its request port, which follows it.
inline constexpr const char* kServingLineHead = "kestrune: 开始服务，请求端口";
inline constexpr const char* kStoppedLine = "kestrune: 服务已停止";
std::string FormatServingLine(std::uint16_t requestPort, std::uint16_t notifyPort, const std::string& dataDir);
std::string WatchedProgramGoneLine(const std::string& program);

}  // namespace velk::server
