// The warehouse client's page setting: "ActivePage" in the program's section of velk.ini
// ([Dravel]), the index of the page shown last ("0" to "10"), written by each page when it
// becomes active and read once when the sheet is built, through the program's context as the
// pending and verified-bill pages write it (billcommon/active_page_setting.h keeps the file);
// a value outside 0 to 10, or none, opens the first page.
#pragma once

namespace velk::clientui {
class ProgramContext;
}

namespace velk::warehouse {

inline constexpr const char* kDravelSection = "Dravel";  // the program tag
inline constexpr int kDravelPages = 11;

// The page to open: the stored index when it names one of the eleven, else 0.
int ReadActivePage(const clientui::ProgramContext& program);
void WriteActivePage(const clientui::ProgramContext& program, int page);

}  // namespace velk::warehouse
