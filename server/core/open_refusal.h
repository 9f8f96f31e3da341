// Why the database was not opened, as a start and a `kestrune admin` command say it: the
// first line of what they print (and the window's box) names the cause a person can mend,
// the line below it the database's own text (data_access_error.h) or the system's.
#pragma once

#include <string>

#include "platform/store/database.h"
#include "platform/store/journal_playback.h"

namespace velk::server {

// Another server runs on the data folder, or another process holds Current.db.
inline constexpr const char* MSG_DATABASE_HELD = "数据库已经被其他进程打开，请先关闭该进程！";
// No page size opens Current.db with the key: a wrong key, or a file that is no database
// but cannot be told from one without the key.
inline constexpr const char* MSG_DATABASE_KEY_REFUSED =
    "kestrune.ini中的数据库密钥(DbPassword)打不开数据库文件：请填入建立该数据库时的密钥（或者该文件不是数据库）！";
// No page size opens Current.db with the key, and nothing beside it holds another page 1: a
// page 1 that a power cut tore is refused by the key just as a wrong key is.
inline constexpr const char* MSG_DATABASE_KEY_OR_FIRST_PAGE =
    "数据库文件的第一页读不出来：密钥不对，或者文件的第一页已损坏（两者无从分辨）。请先确认kestrune.ini中的数据库密钥(DbPassword)是建立该数据库时的密钥，密钥无误再从备份恢复！";
inline constexpr const char* MSG_PAGE_SIZE_NOTE_WRONG =
    "数据库页面大小记录(Current.db.pagesize)有误，请按下一行的说明改正或删除它！";
inline constexpr const char* MSG_NOT_A_DATABASE = "数据库文件已损坏或者不是本系统的数据库，请从备份恢复！";
inline constexpr const char* MSG_DATA_FOLDER_REFUSED = "数据文件夹或其中的数据库文件不能读写，请检查其位置和权限！";
// The disk failed a read (or a write): the books may well be sound, and a restore from a
// backup would lose every save since it.
inline constexpr const char* MSG_DISK_FAILED =
    "读写数据库文件时磁盘出错（数据库文件不一定损坏）：请先检查磁盘，修好后重新启动，不要急于从备份恢复！";
inline constexpr const char* MSG_OUT_OF_MEMORY = "内存不足，不能打开数据库：请关闭其他程序（或者增加内存）后重新启动！";
// Current.db reads back whole alone, but not with the log or the journal beside it: another
// database's, or an old one of its own put back. It is left where it lies, for whoever
// knows where it came from.
inline constexpr const char* MSG_LOG_NOT_ITS_OWN =
    "数据库文件Current.db旁的日志文件Current.db-wal不属于它：请把Current.db-wal（连同Current.db-shm）移到别处保存，再重新启动！";
// The log beside Current.db yields fewer frames than the index its writer kept names: a kill
// keeps every frame the index names, so the log is damaged, and merging the frames before the
// break would drop every save after it. The books are left as they lie, for the operator to
// choose between a backup and what comes before the break.
inline constexpr const char* MSG_LOG_DAMAGED =
    "数据库文件Current.db旁的日志文件Current.db-wal已损坏：日志中途断开，断处之后已经保存的数据读不出来（服务器没有改动任何文件）。请先检查磁盘，并把数据文件夹整个复制保存；然后从备份恢复，或者只要断处之前的数据时，把Current.db-shm移到别处保存，再重新启动！";
inline constexpr const char* MSG_JOURNAL_NOT_ITS_OWN =
    "数据库文件Current.db旁的日志文件Current.db-journal不属于它：请把Current.db-journal移到别处保存，再重新启动！";
// A journal beside Current.db is played back on a copy before it is played back on the books,
// and no folder had room for the copy: the line below says where and how much.
inline constexpr const char* MSG_NO_ROOM_FOR_PROOF =
    "没有足够的空间检查数据库（数据库文件没有损坏，也没有被改动）：请按下一行所说腾出空间，再重新启动！";
// Any other failure: the line below says what it was.
inline constexpr const char* MSG_DATABASE_NOT_OPENED = "数据库不能打开，原因见下一行！";

// The line below MSG_DATABASE_KEY_REFUSED, then the file: which key opened nothing, the one
// DbPassword names or the built-in one the server takes when kestrune.ini names none (never
// the key itself).
inline constexpr const char* MSG_INI_KEY_OPENS_NOTHING = "kestrune.ini中DbPassword所写的密钥打不开数据库文件";
inline constexpr const char* MSG_BUILT_IN_KEY_OPENS_NOTHING =
    "kestrune.ini中没有写DbPassword时所用的系统内置密钥打不开数据库文件";

// A closed year's file that a start left unopened for the journal beside it (the start plays
// back only the journal the crash of a commit left), as a request for the year is told; a
// "{year}" stands for the year.
inline constexpr const char* MSG_ARCHIVE_JOURNAL_NOT_ITS_OWN =
    "{year}年度的数据文件{year}.db旁的日志文件{year}.db-journal不属于它（另一个数据库的，或者它自己的旧日志），服务器没有用它改动{year}.db：请把{year}.db-journal移到别处保存，该年度的数据即可照常使用！";
inline constexpr const char* MSG_ARCHIVE_DAMAGED =
    "{year}年度的数据文件{year}.db已损坏，它旁边的日志文件{year}.db-journal也不能把它恢复完整：请从备份恢复{year}.db，并把{year}.db-journal移到别处保存！";
inline constexpr const char* MSG_ARCHIVE_JOURNAL_DISK_FAILED =
    "读{year}年度的数据文件{year}.db和它旁边的日志文件{year}.db-journal时磁盘出错（文件不一定损坏）：请先检查磁盘，修好后重新启动！";
inline constexpr const char* MSG_ARCHIVE_JOURNAL_OUT_OF_MEMORY =
    "内存不足，不能检查{year}年度的数据文件{year}.db旁的日志文件{year}.db-journal：请关闭其他程序（或者增加内存）后重新启动！";
inline constexpr const char* MSG_ARCHIVE_JOURNAL_NOT_PROVEN =
    "不能检查{year}年度的数据文件{year}.db旁的日志文件{year}.db-journal（文件没有被改动），原因：";
inline constexpr const char* MSG_ARCHIVE_JOURNAL_NO_ROOM =
    "没有足够的空间检查{year}年度的数据文件{year}.db旁的日志文件{year}.db-journal（文件没有损坏，也没有被改动），腾出空间后请重新启动：";

// The first line for a failure of the database's open.
const char* OpenRefusalCause(const store::DbError& e);

// The line below it: for a key that opens nothing, which key it was (builtInKey: the built-in
// one) and the file, currentPath; for want of room, each folder tried and how much the copy
// needs; for any other failure the database's own text.
std::string OpenRefusalSaid(const store::DbError& e, bool builtInKey, const std::string& currentPath);

// What a request for the year is told when the start left its file unopened: for a journal
// whose playback was found (store::Playback), or for a failure that kept it from being found.
std::string ArchiveRefusal(const std::string& year, store::Playback playback);
std::string ArchiveRefusal(const std::string& year, const store::DbError& e);

// The two lines: the cause, then what the database or the system said.
std::string OpenRefusalText(const char* cause, const std::string& said);

}  // namespace velk::server
