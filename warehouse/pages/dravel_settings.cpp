// The warehouse client's page setting; see dravel_settings.h.
#include "warehouse/pages/dravel_settings.h"

#include "billcommon/active_page_setting.h"

namespace velk::warehouse {

int ReadActivePage(const std::string& settingsFile) {
  const int page = billcommon::ReadActivePage(settingsFile, kDravelSection);
  return page >= 0 && page < kDravelPages ? page : 0;
}

void WriteActivePage(const std::string& settingsFile, int page) {
  billcommon::WriteActivePage(settingsFile, kDravelSection, std::to_string(page));
}

}  // namespace velk::warehouse
