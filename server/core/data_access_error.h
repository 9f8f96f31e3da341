// The text of a data-access failure as clients and the status line show it:
// "< 数据访问错误:" code ">" "< 信息:" the engine's text for the code ">" "< 描述:" the
// error's own description ">", with no separators. Built only from the SQLite result code,
// sqlite3_errstr and sqlite3_errmsg, so it never carries the database key.
//
// An answer says a failure of the disk (a write refused for want of room, or a read, a write
// or a sync that failed) in a sentence of its own first, the database's words after it as
// its detail: those alone told the client's user nothing of what happened, nor what to do.
// The sentence is said only of a request answered as failed, which the dispatcher does only
// when nothing of its work is stored, nor will be found by a later start.
#pragma once

#include <string>

#include "platform/store/database.h"

namespace velk::server {

// The disk had no room for a write (SQLITE_FULL).
inline constexpr const char* MSG_DISK_FULL =
    "服务器的磁盘已满，本次请求没有完成，也没有保存任何数据：请通知系统管理员腾出磁盘空间后再试！";
// The disk failed a read, a write or a sync (SQLITE_IOERR).
inline constexpr const char* MSG_DISK_FAILED_REQUEST =
    "服务器读写数据库文件时磁盘出错，本次请求没有完成，也没有保存任何数据：请通知系统管理员检查磁盘后再试！";

std::string DataAccessErrorText(const store::DbError& e);
// The body of a request's -2 answer: the sentence of a failure of the disk, when it is one,
// then DataAccessErrorText.
std::string DataAccessAnswerText(const store::DbError& e);

}  // namespace velk::server
