// The start-up of the bill client; see tessaro_startup.h.
#include "bills/app/tessaro_startup.h"

#include <memory>

#include "bills/app/tessaro_sheet.h"

namespace velk::bills {

// Fills a description of the bill client and starts nothing; RunTessaro hands it to the shared
// client start-up.
clientui::ClientProgram TessaroProgram(const std::string& folder) {
  clientui::ClientProgram program;
  program.login = {"进销存制单平台登录", "Tessaro", '2', "0.40"};
  // The settings file lives in the given folder, which defaults to ".".
  program.settingsFile = folder + "/velk.ini";
  // The session argument goes unused, because the sheet is built without it.
  program.makeMainWindow = [](clientui::ClientSession&) -> std::unique_ptr<QWidget> {
    return std::make_unique<CTessaroSheet>();
  };
  return program;
}

int RunTessaro(int argc, char** argv, const std::string& folder) {
  return clientui::RunClientProgram(argc, argv, TessaroProgram(folder));
}

}  // namespace velk::bills
