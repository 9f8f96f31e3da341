// Settings files: defaults, Windows-style lookups, and edits that leave the rest alone.
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velk::ini {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velk-ini-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "velk.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
  std::string path_;
};

// A fresh machine has no velk.ini: every setting must come out as its default.
TEST_F(IniFileTest, MissingFileGivesDefaults) {
  IniFile ini(path_);
  EXPECT_EQ(ini.GetString("Server", "Address", "127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(ini.GetInt("Server", "RequestPort", 6666), 6666);
  EXPECT_FALSE(ini.Has("Server", "RequestPort"));
  EXPECT_FALSE(fs::exists(path_));  // reading creates nothing
}

// Files edited by hand come with odd case, spaces and repeated sections; Windows profiles
// answered those, so ours must too.
TEST_F(IniFileTest, LookupsIgnoreCaseAndSpacesAndTakeTheFirstOccurrence) {
  Write(
      "; settings\n"
      "[ server ]\r\n"
      "  requestport = 7001 \r\n"
      "DataDir=/var/lib/velk\n"
      "Empty=\n"
      "Junk=abc\n"
      "no equals sign\n"
      "[Other]\n"
      "RequestPort=1\n"
      "[SERVER]\n"
      "RequestPort=2\n");
  IniFile ini(path_);
  EXPECT_EQ(ini.GetInt("Server", "RequestPort", 0), 7001);
  EXPECT_EQ(ini.GetString("SERVER", "datadir"), "/var/lib/velk");
  EXPECT_TRUE(ini.Has("Server", "Empty"));
  EXPECT_EQ(ini.GetString("Server", "Empty", "x"), "");
  EXPECT_EQ(ini.GetInt("Server", "Junk", 5), 0);  // present but not a number, as atoi
  EXPECT_FALSE(ini.Has("Server", "no equals sign"));
  EXPECT_EQ(ini.GetInt("other", "RequestPort", 0), 1);
}

// Saving one setting must not lose the comments and settings a person wrote by hand.
TEST_F(IniFileTest, SettingAKeyKeepsEveryOtherLine) {
  const std::string original =
      "; Velk client settings\n"
      "[Server]\n"
      "Address = 10.0.0.5   ; office server\n"
      "  Port=6666\n"
      "\n"
      "[Login]\n"
      "User=张三\n"
      "\n";
  Write(original);
  IniFile ini(path_);
  ini.SetInt("server", "PORT", 7000);        // existing key, other case
  ini.SetString("Login", "Year", "2024");    // new key in an existing section
  ini.SetString("Display", "Font", "宋体");  // new section
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(),
            "; Velk client settings\n"
            "[Server]\n"
            "Address = 10.0.0.5   ; office server\n"
            "  Port=7000\n"
            "\n"
            "[Login]\n"
            "User=张三\n"
            "Year=2024\n"
            "\n"
            "[Display]\n"
            "Font=宋体\n");
  IniFile again(path_);
  EXPECT_EQ(again.GetInt("Server", "Port", 0), 7000);
  EXPECT_EQ(again.GetString("Display", "Font"), "宋体");
  EXPECT_EQ(again.GetString("Login", "User"), "张三");
}

TEST_F(IniFileTest, SavingCreatesAMissingFileAndLeavesNoTemporaryBehind) {
  IniFile ini(path_);
  ini.SetString("Server", "ServiceUnit", "");
  ini.SetInt("Server", "NotifyPort", 6668);
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(Read(), "[Server]\nServiceUnit=\nNotifyPort=6668\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A value with a line break would otherwise smuggle a second key into the file.
TEST_F(IniFileTest, AValueStaysOnItsOwnLine) {
  IniFile ini(path_);
  ini.SetString("Server", "Address", "host\nDbPassword=guess");
  ASSERT_TRUE(ini.Save());
  IniFile again(path_);
  EXPECT_FALSE(again.Has("Server", "DbPassword"));
  EXPECT_EQ(again.GetString("Server", "Address"), "host DbPassword=guess");
}

// kestrune.ini may hold the database key; rewriting it must not widen who can read it.
TEST_F(IniFileTest, SavingKeepsTheFilesPermissions) {
  Write("[Server]\nDbPassword=x\n");
  ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
  IniFile ini(path_);
  ini.SetString("Server", "DbPassword", "y");
  ASSERT_TRUE(ini.Save());
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniFileTest, SaveReportsAFolderItCannotWrite) {
  IniFile ini((dir_ / "missing" / "velk.ini").string());
  ini.SetString("A", "B", "C");
  EXPECT_FALSE(ini.Save());
}

}  // namespace
}  // namespace velk::ini
