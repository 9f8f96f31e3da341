// The warehouse client's page setting: "ActivePage" in section [Dravel] of velk.ini, the
// index of the page shown last ("0" to "10"), written by each page when it becomes active and
// read once when the sheet is built (billcommon/active_page_setting.h keeps the file); a
// value outside 0 to 10, or none, opens the first page.
#pragma once

#include <string>

namespace velk::warehouse {

inline constexpr const char* kDravelSection = "Dravel";
inline constexpr int kDravelPages = 11;

// The page to open: the stored index when it names one of the eleven, else 0.
int ReadActivePage(const std::string& settingsFile);
void WriteActivePage(const std::string& settingsFile, int page);

}  // namespace velk::warehouse
