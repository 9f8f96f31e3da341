// The warehouse client's settings; see dravel_settings.h.
#include "warehouse/pages/dravel_settings.h"

#include "platform/ini/ini_file.h"
#include "platform/text/number.h"

namespace velk::warehouse {

// The value as a buffer of ten characters holds it: nine and the terminating zero.
constexpr std::size_t kValueChars = 9;

int ReadActivePage(const std::string& settingsFile) {
  const std::string value = ini::IniFile(settingsFile).GetString(kDravelSection, kActivePageKey);
  const long long page = text::ParseInt(value.substr(0, kValueChars));
  return page >= 0 && page < kDravelPages ? static_cast<int>(page) : 0;
}

void WriteActivePage(const std::string& settingsFile, int page) {
  ini::IniFile file(settingsFile);
  file.SetInt(kDravelSection, kActivePageKey, page);
  file.Save();
}

}  // namespace velk::warehouse
