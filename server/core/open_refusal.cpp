// See open_refusal.h.
#include "server/core/open_refusal.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "server/core/data_access_error.h"

namespace velk::server {

// An OpenRefused maps its reason straight to the first line; any other error, or a reason this
// switch does not list, falls through to the database code below.
const char* OpenRefusalCause(const store::DbError& e) {
  if (const auto* refused = dynamic_cast<const store::OpenRefused*>(&e)) {
    switch (refused->reason()) {
      case store::OpenRefused::Reason::kKey: return MSG_DATABASE_KEY_REFUSED;
      case store::OpenRefused::Reason::kKeyOrFirstPage: return MSG_DATABASE_KEY_OR_FIRST_PAGE;
      case store::OpenRefused::Reason::kPageSizeNote: return MSG_PAGE_SIZE_NOTE_WRONG;
      case store::OpenRefused::Reason::kNotADatabase: return MSG_NOT_A_DATABASE;
      case store::OpenRefused::Reason::kForeignLog: return MSG_LOG_NOT_ITS_OWN;
      case store::OpenRefused::Reason::kForeignJournal: return MSG_JOURNAL_NOT_ITS_OWN;
      case store::OpenRefused::Reason::kDamagedLog: return MSG_LOG_DAMAGED;
      case store::OpenRefused::Reason::kDisk: return MSG_DISK_FAILED;
      case store::OpenRefused::Reason::kMemory: return MSG_OUT_OF_MEMORY;
      case store::OpenRefused::Reason::kNoRoom: return MSG_NO_ROOM_FOR_PROOF;
    }
  }
  // SQLite's extended codes keep the primary code in the low byte: SQLITE_IOERR_READ (266) & 0xff
  // gives 10, SQLITE_IOERR, so it reads as a disk failure.
  switch (e.code() & 0xff) {  // the primary code of an extended one
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return MSG_DATABASE_HELD;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return MSG_NOT_A_DATABASE;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return MSG_DATA_FOLDER_REFUSED;
    case SQLITE_IOERR: return MSG_DISK_FAILED;
    case SQLITE_NOMEM: return MSG_OUT_OF_MEMORY;
    default: return MSG_DATABASE_NOT_OPENED;
  }
}

namespace {

std::string Megabytes(std::uintmax_t bytes) {
  char text[32];
  // Decimal megabytes with one decimal place: 12,345,678 bytes gives "12.3 MB".
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// "检查数据库要把数据库文件和它旁边的日志复制一份，需要12.3 MB：临时文件夹/tmp只有0.9 MB可用；…"
std::string RoomLacking(const store::OpenRefused::Room& room) {
  std::string said = "检查数据库要把数据库文件和它旁边的日志复制一份，需要" + Megabytes(room.needed);
  // The first folder follows a colon and each later one a semicolon, so the places read as one
  // sentence.
  const char* lead = "：";
  for (const store::OpenRefused::Place& place : room.places) {
    said += lead;
    said += (place.beside ? "数据库所在的文件夹" : "临时文件夹") + place.folder;
    // Only a full disk or quota reports the space still free; any other errno is told by what it
    // means for writing, with strerror's text for the rest.
    switch (place.error) {
      case ENOSPC:
      case EDQUOT: said += "只有" + Megabytes(place.available) + "可用"; break;
      case EROFS: said += "是只读的"; break;
      case EACCES:
      case EPERM: said += "没有写入的权限"; break;
      default: said += std::string("不能写入（") + std::strerror(place.error) + "）";
    }
    lead = "；";
  }
  return said;
}

}  // namespace

// Only a key that opens nothing and a lack of room get a line of their own; every other failure,
// OpenRefused or not, gets the database's own text.
std::string OpenRefusalSaid(const store::DbError& e, bool builtInKey, const std::string& currentPath) {
  const auto* refused = dynamic_cast<const store::OpenRefused*>(&e);
  if (!refused) return DataAccessErrorText(e);
  switch (refused->reason()) {
    case store::OpenRefused::Reason::kKey:
    case store::OpenRefused::Reason::kKeyOrFirstPage:
      // The message names which key failed, never the key itself, and ends with the database's
      // path.
      return (builtInKey ? MSG_BUILT_IN_KEY_OPENS_NOTHING : MSG_INI_KEY_OPENS_NOTHING) + currentPath;
    case store::OpenRefused::Reason::kNoRoom: return RoomLacking(refused->room());
    default: return DataAccessErrorText(e);
  }
}

namespace {

std::string ForTheYear(const char* text, const std::string& year) {
  std::string said = text;
  constexpr std::string_view kYear = "{year}";
  // Each search resumes just past the inserted year, so every "{year}" is replaced and a year
  // whose text holds "{year}" cannot make the loop run forever.
  for (std::size_t at = said.find(kYear); at != std::string::npos; at = said.find(kYear, at + year.size()))
    said.replace(at, kYear.size(), year);
  return said;
}

}  // namespace

std::string ArchiveRefusal(const std::string& year, store::Playback playback) {
  return ForTheYear(playback == store::Playback::kDamaged ? MSG_ARCHIVE_DAMAGED : MSG_ARCHIVE_JOURNAL_NOT_ITS_OWN,
                    year);
}

std::string ArchiveRefusal(const std::string& year, const store::DbError& e) {
  const auto* refused = dynamic_cast<const store::OpenRefused*>(&e);
  // A lack of room also lists each folder tried, as the start's own open does.
  if (refused && refused->reason() == store::OpenRefused::Reason::kNoRoom)
    return ForTheYear(MSG_ARCHIVE_JOURNAL_NO_ROOM, year) + RoomLacking(refused->room());
  // Out of memory and disk failures get their own advice; every other failure appends the
  // database's text after the message's closing colon.
  if ((e.code() & 0xff) == SQLITE_NOMEM) return ForTheYear(MSG_ARCHIVE_JOURNAL_OUT_OF_MEMORY, year);
  if ((e.code() & 0xff) == SQLITE_IOERR) return ForTheYear(MSG_ARCHIVE_JOURNAL_DISK_FAILED, year);
  return ForTheYear(MSG_ARCHIVE_JOURNAL_NOT_PROVEN, year) + DataAccessErrorText(e);
}

// The cause and what was said are joined by a newline, giving the two printed lines.
std::string OpenRefusalText(const char* cause, const std::string& said) { return std::string(cause) + "\n" + said; }

}  // namespace velk::server
