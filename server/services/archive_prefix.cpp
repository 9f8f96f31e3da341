// Archive prefixes of the handlers; see archive_prefix.h.
#include "server/services/archive_prefix.h"

#include <sqlite3.h>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"

namespace velk::server {

std::string ArchivePrefix(store::Database& db, const std::string& year) {
  if (!text::IsDigits(year, 4) || !db.IsOpen()) return "";
  const std::string alias = "y" + year;
  // sqlite3_db_filename answers null for a schema name the connection does not hold.
  if (sqlite3_db_filename(db.handle(), alias.c_str()) == nullptr) return "";
  return alias + ".";
}

YearStanding StandingOfYear(store::Database& db, const std::string& year) {
  store::CRecordReader rs;
  rs.Open(db, "select IsCurrent from Years where TheYear=?", year);
  if (rs.RecordCount() != 1) return YearStanding::kUnknown;
  return rs.GetInt("IsCurrent") == 1 ? YearStanding::kCurrent : YearStanding::kClosed;
}

std::vector<std::string> YearAtBodyStart(const text::FieldReader& body) {
  return {body.Raw(0, 5)};
}

}  // namespace velk::server
