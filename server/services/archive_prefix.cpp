// Archive prefixes of the handlers; see archive_prefix.h.
#include "server/services/archive_prefix.h"

#include <sqlite3.h>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"

namespace velk::server {

// Four digits give the schema name, as "2023" gives "y2023"; "20a3" or "CUR" give "", which
// ArchivePrefix treats as no archive.
std::string ArchiveSchema(std::string_view year) { return text::IsDigits(year, 4) ? "y" + std::string(year) : ""; }

std::string ArchivePrefix(store::Database& db, const std::string& year) {
  const std::string schema = ArchiveSchema(year);
  if (schema.empty() || !db.IsOpen()) return "";
  // sqlite3_db_filename answers null for a schema name the connection does not hold.
  if (sqlite3_db_filename(db.handle(), schema.c_str()) == nullptr) return "";
  return schema + ".";
}

// Only "" or six characters pass: "y2023." passes because its first five characters equal
// ArchiveSchema of "2023" and it ends in a dot.
bool IsTablePrefix(std::string_view prefix) {
  return prefix.empty() ||
         (prefix.size() == 6 && prefix.back() == '.' && ArchiveSchema(prefix.substr(1, 4)) == prefix.substr(0, 5));
}

YearStanding StandingOfYear(store::Database& db, const std::string& year) {
  store::CRecordReader rs;
  rs.Open(db, "select IsCurrent from Years where TheYear=?", year);
  // No row, or more than one, gives kUnknown; any IsCurrent other than 1 counts as a closed year.
  if (rs.RecordCount() != 1) return YearStanding::kUnknown;
  return rs.GetInt("IsCurrent") == 1 ? YearStanding::kCurrent : YearStanding::kClosed;
}

// The body's first five bytes, read raw, are the only year this plan asks the dispatcher to
// attach.
std::vector<std::string> YearAtBodyStart(const text::FieldReader& body) { return {body.Raw(0, kBodyYearWidth)}; }

std::string YearPrefixAtBodyStart(store::Database& db, const text::FieldReader& body) {
  return ArchivePrefix(db, body.Raw(0, kBodyYearWidth));
}

}  // namespace velk::server
