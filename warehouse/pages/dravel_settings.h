// The warehouse client's settings in velk.ini (platform/ini keeps the file's other lines),
// section [Dravel]. "ActivePage": the index of the page shown last ("0" to "10"), written by
// each page when it becomes active and read once when the sheet is built; a value is read as
// a number of at most nine characters, and anything outside 0 to 10 (or missing) opens the
// first page.
#pragma once

#include <string>

namespace velk::warehouse {

inline constexpr const char* kDravelSection = "Dravel";
inline constexpr const char* kActivePageKey = "ActivePage";
inline constexpr int kDravelPages = 11;

int ReadActivePage(const std::string& settingsFile);
// A file that cannot be written keeps its value.
void WriteActivePage(const std::string& settingsFile, int page);

}  // namespace velk::warehouse
