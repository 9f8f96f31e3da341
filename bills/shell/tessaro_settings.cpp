// The bill client's settings; see tessaro_settings.h.
#include "bills/shell/tessaro_settings.h"

#include "platform/ini/ini_file.h"
#include "platform/text/number.h"

namespace velk::bills {

// The value as a buffer of ten characters holds it: nine and the terminating zero.
constexpr std::size_t kValueChars = 9;

bool ReadQuitAfterSaveBill(const std::string& settingsFile) {
  const std::string value = ini::IniFile(settingsFile).GetString(kTessaroSection, kQuitAfterSaveBillKey);
  return text::ParseInt(value.substr(0, kValueChars)) != 0;
}

void WriteQuitAfterSaveBill(const std::string& settingsFile, bool quit) {
  ini::IniFile file(settingsFile);
  file.SetInt(kTessaroSection, kQuitAfterSaveBillKey, quit ? 1 : 0);
  file.Save();
}

}  // namespace velk::bills
