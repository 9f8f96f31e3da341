// Status convention of every answer: 0 or more is success (for a list the record count);
// a negative status is a failure whose message is the answer body. A handler's n-th kind of
// failure is -(request number * 100 + n).
#pragma once

namespace velk::wire {

inline constexpr int RESULT_SYSTEM_ERROR = -1;
inline constexpr int RESULT_DATA_ACCESS_ERROR = -2;
inline constexpr int RESULT_BAD_PASSWORD = -4;
inline constexpr int RESULT_STALE_TIMESTAMP = -5;
inline constexpr int RESULT_NO_RIGHT = -6;
inline constexpr int RESULT_NO_FUNCTION = -99;
inline constexpr int RESULT_CLOCK_BACK = -101;

constexpr int HandlerFailure(int requestNo, int n) { return -(requestNo * 100 + n); }

inline constexpr const char* MSG_SYSTEM_ERROR = "未知系统错误，请联系软件开发商！";
inline constexpr const char* MSG_BAD_PASSWORD = "密码不正确！";
inline constexpr const char* MSG_STALE_TIMESTAMP = "时间戳已过期，请重新登录！";
inline constexpr const char* MSG_NO_RIGHT = "无此功能权限！";
inline constexpr const char* MSG_NO_FUNCTION = "无此功能号！";
inline constexpr const char* MSG_CLOCK_BACK = "服务器时钟发生倒退，系统终止服务！";

}  // namespace velk::wire
