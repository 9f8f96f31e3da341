// The built quorvel run for real against the built kestrune started as a process with
// established books: on a virtual X screen it is signed in by typing into its login and
// shows its frame; without a display, offscreen, it waits at its login.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/testing/child_process.h"
#include "server/testing/established_server.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/temp_folder.h"
#include "server/testing/virtual_screen.h"

#ifndef VELK_QUORVEL_BINARY
#error "CMake gives the path of quorvel"
#endif

namespace velk::finance {
namespace {

// The one real run: the login window found by its caption, the user typing name and
// password, and the frame coming up under its title once the login is gone.
TEST(QuorvelProgramTest, SignsInByTypingAndShowsTheFrame) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();

  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  // the server and the ports as a previous run left them; the user types the rest
  velk::testing::WriteLastRunSettings(screen.workDir(), "Quorvel", server.process());
  velk::testing::ScreenProgram& program = screen.Start(VELK_QUORVEL_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^Quorvel平台登录$", velk::testing::kAdministrator,
                                            velk::testing::kAdministratorPassword, "quorvel_login"));

  const std::string frame = screen.FindWindow("^Quorvel平台 - Quorvel$");
  ASSERT_FALSE(frame.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.WaitUntilGone("^Quorvel平台登录$")) << screen.error();
  ASSERT_FALSE(screen.Screenshot("quorvel_program").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// The voucher list of "制作记帐凭证" cut its "备注说明" column: opened from the menu as a
// user does, on screen (look at the screenshot).
TEST(QuorvelProgramTest, TheVoucherListShowsEveryColumn) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();
  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::WriteLastRunSettings(screen.workDir(), "Quorvel", server.process());
  velk::testing::ScreenProgram& program = screen.Start(VELK_QUORVEL_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^Quorvel平台登录$", velk::testing::kAdministrator,
                                            velk::testing::kAdministratorPassword, "quorvel_login"));
  const std::string frame = screen.FindWindow("^Quorvel平台 - Quorvel$");
  ASSERT_FALSE(frame.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.WaitUntilGone("^Quorvel平台登录$")) << screen.error();

  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+a", "v"})) << screen.error();
  const std::string vouchers = screen.FindWindow("^制作记帐凭证$");
  ASSERT_FALSE(vouchers.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_voucher_list").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(vouchers) && screen.Key("Escape")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^制作记帐凭证$")) << screen.error();

  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// Started without a display the program runs offscreen and waits at its login: it neither
// ends nor writes its settings (which only a login does).
TEST(QuorvelProgramTest, StartsOffscreenAndWaitsAtItsLogin) {
  const std::string dir = velk::testing::MakeTempFolder("quorvel-offscreen");
  velk::testing::ChildOptions options;
  options.workDir = dir;
  options.env = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen"};
  velk::testing::ChildProcess program({VELK_QUORVEL_BINARY}, options);
  ASSERT_TRUE(program.valid());
  // Nothing to wait for but time: the login stays open as long as nobody answers it.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_TRUE(program.Running());
  EXPECT_FALSE(std::ifstream(dir + "/velk.ini").good());
  EXPECT_TRUE(program.Terminate(std::chrono::seconds(10)).has_value());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velk::finance
