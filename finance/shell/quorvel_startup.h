// quorvel's start-up: the shared client start-up (clientui::RunClient: font, login, main
// window, notification thread, renewal on notice 998) with what the finance client does
// differently: its login texts ("Quorvel平台登录", "Quorvel", client kind '5', "0.40"),
// the finance style of the report lists (selected rows in RGB(244,216,115)), the main frame,
// and the frame's login bar refreshed after each renewal. Once the user is signed in, the
// application's title (display name) is "Quorvel", the end of the frame's title: the
// caption of the boxes that name the program, such as the spreadsheet export's
// "无法启动Excel服务器". The dialogs of the other modules are registered before this runs
// (command_registry.h); RegisterShellDialogs registers the shell's own.
//
//   int main(int argc, char** argv) {
//     velk::finance::RegisterShellDialogs();
//     return velk::finance::RunQuorvel(argc, argv);
//   }
//
// Tests run the same start-up in-process: clientui::RunClient(QuorvelProgram(iniFile)).
#pragma once

#include <string>

#include "clientnet/ui/client_startup.h"

namespace velk::finance {

clientui::ClientProgram QuorvelProgram(std::string settingsFile = clientui::kDefaultSettingsFile);
int RunQuorvel(int argc, char** argv);

// The dialogs of finance/shell that open from the frame's menu (the registers).
void RegisterShellDialogs();

}  // namespace velk::finance
