// The text of a data-access failure as clients and the status line show it:
// "< 数据访问错误:" code ">" "< 信息:" the engine's text for the code ">" "< 描述:" the
// error's own description ">", with no separators. Built only from the SQLite result code,
// sqlite3_errstr and sqlite3_errmsg, so it never carries the database key.
#pragma once

#include <string>

#include "platform/store/database.h"

namespace velk::server {

std::string DataAccessErrorText(const store::DbError& e);

}  // namespace velk::server
