// "ActivePage" in [Dravel] of velk.ini: the page shown last opens again, anything that names
// no page opens the first, and writing it keeps the login's and the bill client's lines.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

#include "clientnet/ui/testing/installed_program.h"
#include "warehouse/pages/dravel_settings.h"

namespace velk::warehouse {
namespace {

TEST(DravelSettingsTest, TheStoredPageOpensAndAnythingElseOpensTheFirst) {
  QTemporaryDir folder;
  const std::string file = folder.path().toStdString() + "/velk.ini";
  clientui::ClientSession session;
  const clientui::testing::InstalledProgram program(session, kDravelSection, file);
  EXPECT_EQ(ReadActivePage(program.context), 0);  // no file
  const std::vector<std::pair<std::string, int>> cases = {
      {"7", 7}, {"10", 10}, {"0", 0}, {"11", 0}, {"-1", 0}, {"x", 0}, {"", 0}, {"0000000009", 0}, {"000000009", 9},
  };
  for (const auto& [stored, page] : cases) {
    SCOPED_TRACE(stored);
    std::ofstream(file) << "[Dravel]\nActivePage=" << stored << "\n";
    EXPECT_EQ(ReadActivePage(program.context), page);
  }
  std::ofstream(file) << "[Login]\nServer=127.0.0.1\n[Tessaro]\nActivePage=9\n";
  WriteActivePage(program.context, 8);
  EXPECT_EQ(ReadActivePage(program.context), 8);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Server=127.0.0.1"), std::string::npos);
  EXPECT_NE(text.str().find("[Tessaro]\nActivePage=9"), std::string::npos);
}

}  // namespace
}  // namespace velk::warehouse
