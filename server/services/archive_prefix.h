// Which database a statement of a handler reads: the request's own, or a closed year's
// archive that the dispatcher attached to the request's connection as schema "y<year>"
// before the transaction (a handler's ArchivePlan names the years it may need). A table
// named with the prefix "y2023." reads that year's archive; the empty prefix reads the
// request's database. A request whose selector named the year runs on the archive's own
// connection, where the year is not attached a second time: its prefix is the empty one.
//
// The prefix is never made from outside text: it is given only when the dispatcher has
// attached the schema, which it does only for four digits that name a closed row of Years.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/database.h"
#include "platform/text/field.h"

namespace velk::server {

// The year text that begins the bodies of the requests registered with YearAtBodyStart.
inline constexpr std::size_t kBodyYearWidth = 5;

// "y<year>", the schema name of a year's archive; "" unless the year is four ASCII digits.
std::string ArchiveSchema(std::string_view year);

// "y<year>." when the year's archive is attached to the connection, else "".
std::string ArchivePrefix(store::Database& db, const std::string& year);

// True for the prefixes ArchivePrefix gives: "" and "y" + four digits + ".".
bool IsTablePrefix(std::string_view prefix);

// How a year text stands in Years: the current year, a closed year, or none.
enum class YearStanding { kCurrent, kClosed, kUnknown };
YearStanding StandingOfYear(store::Database& db, const std::string& year);

// An ArchivePlan of the requests whose body begins with a 5-byte year text.
std::vector<std::string> YearAtBodyStart(const text::FieldReader& body);
// The ArchivePrefix of that year text.
std::string YearPrefixAtBodyStart(store::Database& db, const text::FieldReader& body);

}  // namespace velk::server
