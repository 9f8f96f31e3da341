// See data_access_error.h for the format.
#include "server/core/data_access_error.h"

#include <sqlite3.h>

#include "platform/text/number.h"

namespace velk::server {

std::string DataAccessErrorText(const store::DbError& e) {
  return "< 数据访问错误:" + text::FormatInt(e.code()) + ">" + "< 信息:" + e.errstr() + ">" + "< 描述:" + e.detail() +
         ">";
}

std::string DataAccessAnswerText(const store::DbError& e) {
  switch (e.code() & 0xff) {  // the primary code of an extended one
    case SQLITE_FULL: return MSG_DISK_FULL + DataAccessErrorText(e);
    case SQLITE_IOERR: return MSG_DISK_FAILED_REQUEST + DataAccessErrorText(e);
    default: return DataAccessErrorText(e);
  }
}

}  // namespace velk::server
