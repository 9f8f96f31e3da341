// "ActivePage" in velk.ini: the page of a sheet that was active last, so that the next start
// opens on it. The bill client keeps it in section [Tessaro], the warehouse client in
// [Dravel]; each page writes its own value when it becomes active, the sheet reads it once
// when it is built. The value is read as a buffer of ten characters holds it (nine
// characters) and taken as a decimal number: empty or unreadable gives 0.
#pragma once

#include <string>

namespace velk::billcommon {

inline constexpr const char* kActivePageKey = "ActivePage";

int ReadActivePage(const std::string& settingsFile, const std::string& section);
// A file that cannot be written keeps its value.
void WriteActivePage(const std::string& settingsFile, const std::string& section, const std::string& value);

}  // namespace velk::billcommon
