// The process watch's scan of /proc: the running test program is found by its executable's
// name, case matters, and an unreadable process list counts as "not running".
#include "platform/service/process_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velk::service {
namespace {

namespace fs = std::filesystem;

std::string OwnExecutableName() { return fs::read_symlink("/proc/self/exe").filename().string(); }

TEST(ProcessListTest, FindsARunningProgramByItsExactName) {
  const std::string own = OwnExecutableName();
  EXPECT_TRUE(IsProcessRunning(own));
  std::string upper = own;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(IsProcessRunning(upper));
  EXPECT_FALSE(IsProcessRunning(own.substr(0, own.size() - 1)));
  EXPECT_FALSE(IsProcessRunning(""));
}

// Processes of other users show no executable link; their first argument names them.
TEST(ProcessListTest, FallsBackToTheFirstArgumentWhenTheExecutableIsHidden) {
  const fs::path root = fs::temp_directory_path() / ("velk-proc-" + std::to_string(::getpid()));
  fs::create_directories(root / "4242");
  fs::create_directories(root / "self");
  {
    std::ofstream cmd(root / "4242" / "cmdline", std::ios::binary);
    cmd << std::string("/opt/x/Tovrask.exe\0--flag\0", 26);
  }
  EXPECT_TRUE(IsProcessRunning("Tovrask.exe", root.string()));
  EXPECT_FALSE(IsProcessRunning("tovrask.exe", root.string()));
  EXPECT_FALSE(IsProcessRunning("Tovrask.exe", (root / "missing").string()));
  fs::remove_all(root);
}

}  // namespace
}  // namespace velk::service
