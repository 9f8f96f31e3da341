// See data_access_error.h for the format.
#include "server/core/data_access_error.h"

#include "platform/text/number.h"

namespace velk::server {

std::string DataAccessErrorText(const store::DbError& e) {
  return "< 数据访问错误:" + text::FormatInt(e.code()) + ">" + "< 信息:" + e.errstr() + ">" + "< 描述:" + e.detail() +
         ">";
}

}  // namespace velk::server
