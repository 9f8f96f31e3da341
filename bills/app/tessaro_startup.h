// The start-up of tessaro, the bill client, that its main calls (and tests call in-process on
// their application object): the shared start-up of every client (clientnet/ui/
// client_startup.h) with the login "进销存制单平台登录" (program "Tessaro", client kind '2',
// version "0.40"), then CTessaroSheet until it is closed. Notice 998 renews the session
// before the sheet and its pages hear of it.
#pragma once

#include <string>

#include "clientnet/ui/client_startup.h"

namespace velk::bills {

// folder: the working folder of velk.ini (login values, "ActivePage", "QuitAfterSaveBill")
// and of the operation log.
clientui::ClientProgram TessaroProgram(const std::string& folder = ".");
int RunTessaro(int argc, char** argv, const std::string& folder = ".");

}  // namespace velk::bills
