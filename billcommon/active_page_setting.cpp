// The remembered page of a sheet; see active_page_setting.h.
#include "billcommon/active_page_setting.h"

#include "platform/ini/ini_file.h"
#include "platform/text/number.h"

namespace velk::billcommon {

constexpr std::size_t kValueChars = 9;

int ReadActivePage(const std::string& settingsFile, const std::string& section) {
  const std::string value = ini::IniFile(settingsFile).GetString(section, kActivePageKey);
  // substr is safe on values shorter than nine characters; a ten-digit "1234567890" is read as
  // 123456789, and the parsed number is then narrowed to int.
  return static_cast<int>(text::ParseInt(value.substr(0, kValueChars)));
}

void WriteActivePage(const std::string& settingsFile, const std::string& section, const std::string& value) {
  ini::IniFile file(settingsFile);
  file.SetString(section, kActivePageKey, value);
  // SetString alone changes only the loaded copy; Save writes it out.
  file.Save();
}

}  // namespace velk::billcommon
