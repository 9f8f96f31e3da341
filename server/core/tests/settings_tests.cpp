// kestrune.ini: every key optional, the defaults the system's own values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/core/settings.h"
#include "server/testing/temp_folder.h"

namespace velk::server {
namespace {

class SettingsFile : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir); }
  ServerSettings Load(const std::string& content) {
    std::ofstream(dir + "/kestrune.ini") << content;
    return LoadServerSettings(dir + "/kestrune.ini");
  }
  std::string dir = velk::testing::MakeTempFolder("velk-ini");
};

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
  const ServerSettings s = LoadServerSettings(dir + "/none.ini");
  EXPECT_EQ(s.requestPort, 6666);
  EXPECT_EQ(s.notifyPort, 6668);
  EXPECT_EQ(s.dataDir, "data");
  EXPECT_EQ(s.dbPassword, "qmudoq ohwnezyjv");
  EXPECT_EQ(s.serviceUnit, "");
  EXPECT_EQ(s.watchProcess, "");
  EXPECT_EQ(s.pageCacheMB, 64);
  EXPECT_EQ(s.readersAtStart, 8);
  EXPECT_EQ(s.maxAnswerBytesHeld, 160LL << 20);
}

TEST_F(SettingsFile, ReadsEveryKeyOfTheServerSection) {
  const ServerSettings s = Load(
      "[Other]\nRequestPort=1\n[Server]\nRequestPort=7001\nNotifyPort=7002\n"
      "DataDir=/srv/velk\nDbPassword=k e y\nServiceUnit=kestrune.service\n"
      "WatchProcess=tovrask\nPageCacheMB=256\nReadersAtStart=0\nAnswersHeldMB=4096\n");
  EXPECT_EQ(s.requestPort, 7001);
  EXPECT_EQ(s.notifyPort, 7002);
  EXPECT_EQ(s.dataDir, "/srv/velk");
  EXPECT_EQ(s.dbPassword, "k e y");
  EXPECT_EQ(s.serviceUnit, "kestrune.service");
  EXPECT_EQ(s.watchProcess, "tovrask");
  EXPECT_EQ(s.pageCacheMB, 256);
  EXPECT_EQ(s.readersAtStart, 0);
  EXPECT_EQ(s.maxAnswerBytesHeld, 4096LL << 20);
}

// An empty key would leave the database unencrypted, and a port out of range would wrap
// to another port: both keep the default.
TEST_F(SettingsFile, EmptyKeyOrFolderAndPortsOutOfRangeKeepTheDefaults) {
  const ServerSettings s = Load("[Server]\nRequestPort=70000\nNotifyPort=-1\nDataDir=\nDbPassword=\n");
  EXPECT_EQ(s.requestPort, 6666);
  EXPECT_EQ(s.notifyPort, 6668);
  EXPECT_EQ(s.dataDir, "data");
  EXPECT_EQ(s.dbPassword, "qmudoq ohwnezyjv");
}

// A cache of no pages would read every page at every use, a negative count of readers is
// no count, more readers than requests answered at once would never be used, and no room
// for answers would hold none.
TEST_F(SettingsFile, CountsOutsideTheirRangeKeepTheDefaults) {
  for (const char* ini : {"[Server]\nPageCacheMB=0\nReadersAtStart=-1\nAnswersHeldMB=0\n",
                          "[Server]\nPageCacheMB=x\nReadersAtStart=65\nAnswersHeldMB=65537\n"}) {
    const ServerSettings s = Load(ini);
    EXPECT_EQ(s.pageCacheMB, 64) << ini;
    EXPECT_EQ(s.readersAtStart, 8) << ini;
    EXPECT_EQ(s.maxAnswerBytesHeld, 160LL << 20) << ini;
  }
}

}  // namespace
}  // namespace velk::server
