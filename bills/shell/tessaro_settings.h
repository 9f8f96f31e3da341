// The bill client's settings in velk.ini (platform/ini keeps the file's other lines), section
// [Tessaro]. "QuitAfterSaveBill": whether a bill editor closes after a successful save, "1"
// ticked, "0" not; one key for all nine editors. A value is read as a number of at most nine
// characters (any non-zero number ticks the box; missing or unreadable: not ticked).
#pragma once

#include <string>

namespace velk::bills {

inline constexpr const char* kTessaroSection = "Tessaro";
inline constexpr const char* kQuitAfterSaveBillKey = "QuitAfterSaveBill";

bool ReadQuitAfterSaveBill(const std::string& settingsFile);
// Written at once when the box is clicked; a file that cannot be written keeps its value.
void WriteQuitAfterSaveBill(const std::string& settingsFile, bool quit);

}  // namespace velk::bills
