// The warehouse client's page setting; see dravel_settings.h.
#include "warehouse/pages/dravel_settings.h"

#include <string>

#include "billcommon/active_page_setting.h"
#include "clientnet/ui/program_context.h"

namespace velk::warehouse {

// Reads the stored index through the shared bill-settings helper and keeps it only if it names one
// of the kDravelPages pages.
int ReadActivePage(const clientui::ProgramContext& program) {
  const int page = billcommon::ReadActivePage(program.SettingsFile(), program.Section());
  // A stored -1, or 11 with eleven pages, falls back to 0, the first page.
  return page >= 0 && page < kDravelPages ? page : 0;
}

void WriteActivePage(const clientui::ProgramContext& program, int page) {
  // The index is stored as its decimal text, so page 3 is written as "3".
  billcommon::WriteActivePage(program.SettingsFile(), program.Section(), std::to_string(page));
}

}  // namespace velk::warehouse
