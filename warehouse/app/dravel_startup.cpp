// The start-up of the warehouse client; see dravel_startup.h.
#include "warehouse/app/dravel_startup.h"

#include <memory>

#include "warehouse/app/dravel_sheet.h"
#include "warehouse/pages/dravel_settings.h"

namespace velk::warehouse {

clientui::ClientProgram DravelProgram(const std::string& settingsFile) {
  clientui::ClientProgram program;
  program.login = {"库管平台登录", kDravelSection, '3', "0.40"};
  program.settingsFile = settingsFile;
  program.makeMainWindow = [](clientui::ClientSession&) -> std::unique_ptr<QWidget> {
    auto sheet = std::make_unique<CDravelSheet>();
    // The storage-area choice runs before the sheet is ever shown, so it opens without a parent.
    // Its result is not examined, so escaping it still returns the sheet with the area unchanged.
    sheet->ChooseStorageArea();
    return sheet;
  };
  return program;
}

int RunDravel(int argc, char** argv, const std::string& settingsFile) {
  // Returns whatever exit code the shared client start-up gives back.
  return clientui::RunClientProgram(argc, argv, DravelProgram(settingsFile));
}

}  // namespace velk::warehouse
