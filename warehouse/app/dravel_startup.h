// The start-up of dravel, the warehouse client, that its main calls (and tests call
// in-process on their application object): the shared start-up of clientnet/ui with the
// login "库管平台登录" (program tag "Dravel", which also captions the spreadsheet export's
// failure box; client kind '3'); once signed in, the storage-area choice "库区选择"
// (cancelled: no area, "无"), then the sheet CDravelSheet until it closes. Notice 998
// renews the session before the sheet and its pages hear of it.
//
// Returns the program's exit code: 0 after the sheet ended or a cancelled login.
#pragma once

#include <string>

#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/login_settings.h"

namespace velk::warehouse {

clientui::ClientProgram DravelProgram(const std::string& settingsFile = clientui::kDefaultSettingsFile);
int RunDravel(int argc, char** argv, const std::string& settingsFile = clientui::kDefaultSettingsFile);

}  // namespace velk::warehouse
