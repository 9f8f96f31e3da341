// GetServerStatus runs the clock step the way every window-side database operation runs:
// under the database lock, in a transaction of its own, a database error giving -2 with the
// composed data-access text. Run once a minute, it also keeps the stored server time moving.
#include "server/core/server_status.h"

#include <cstdio>

#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "wire/status.h"

namespace velk::server {

std::string FormatStatusLine(int status, const clock::DateTime& when) {
  const char* format = status == wire::RESULT_DATA_ACCESS_ERROR ? "%4d年%02d月%02d日 %02d时%02d分 [数据库异常] "
                       : status == 0                            ? "%4d年%02d月%02d日 %02d时%02d分 [时钟正常] "
                                                                : "%4d年%02d月%02d日 %02d时%02d分 [时钟异常]";
  char line[128];
  std::snprintf(line, sizeof line, format, when.year, when.month, when.day, when.hour, when.minute);
  return line;
}

std::string FormatServingLine(std::uint16_t requestPort, std::uint16_t notifyPort, const std::string& dataDir) {
  return kServingLineHead + std::to_string(requestPort) + "，通知端口" + std::to_string(notifyPort) + "，数据文件夹" +
         dataDir;
}

std::string WatchedProgramGoneLine(const std::string& program) {
  return "kestrune: kestrune.ini中WatchProcess所指的程序[" + program + "]没有在运行，服务器随之停止";
}

int CDBAccess::GetServerStatus(clock::DateTime& now, std::string& message) {
  now = clock::Now();
  std::lock_guard<std::mutex> lock(m_csDatabase);
  return ServerStatusLocked(now, message);
}

// Probing the lock and then taking it would leave a gap in which a settlement can take it
// first and hold it for its whole run: the try and the work are one hold.
bool CDBAccess::TryGetServerStatus(clock::DateTime& now, std::string& message, int& status) {
  now = clock::Now();
  std::unique_lock<std::mutex> lock(m_csDatabase, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  status = ServerStatusLocked(now, message);
  return true;
}

int CDBAccess::ServerStatusLocked(clock::DateTime& now, std::string& message) {
  try {
    m_current.Begin();
    const int status = CheckServerClock(m_current, now, message);
    m_current.Commit();
    return status;
  } catch (const store::DbError& e) {
    if (m_current.IsOpen() && m_current.InTransaction()) m_current.Rollback();
    message = DataAccessErrorText(e);
    return wire::RESULT_DATA_ACCESS_ERROR;
  } catch (...) {
    if (m_current.IsOpen() && m_current.InTransaction()) m_current.Rollback();
    message = wire::MSG_SYSTEM_ERROR;
    return wire::RESULT_SYSTEM_ERROR;
  }
}

}  // namespace velk::server
