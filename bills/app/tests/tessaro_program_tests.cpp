// The built tessaro run for real against the built kestrune run as a process with the
// standard books: on a virtual X screen, with a velk.ini that names the server and the user
// as the last login left it, the user types the password and the sheet comes up under its
// title.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "server/testing/established_server.h"
#include "server/testing/virtual_screen.h"

#ifndef VELK_TESSARO_BINARY
#error "CMake gives the path of tessaro"
#endif

namespace velk::bills {
namespace {

TEST(TessaroProgramTest, SignsInByTypingThePasswordAndShowsTheSheet) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();

  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  {
    std::ofstream ini(screen.workDir() + "/velk.ini");
    ini << "[Tessaro]\nServerAddress=127.0.0.1\nRequestPort=" << server.process().requestPort()
        << "\nNotifyPort=" << server.process().notifyPort() << "\nUserName=" << velk::testing::kAdministrator << "\n";
  }
  velk::testing::ScreenProgram& program = screen.Start(VELK_TESSARO_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  const std::string login = screen.FindWindow("^进销存制单平台登录$");
  ASSERT_FALSE(login.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(login)) << screen.error();
  ASSERT_TRUE(screen.Type(velk::testing::kAdministratorPassword)) << screen.error();  // the focus is in the password
  ASSERT_TRUE(screen.Key("Return")) << screen.error();

  const std::string title = "^进销存制单平台\\[admin " + server.books().startDate + "\\]$";
  const std::string sheet = screen.FindWindow(title);
  ASSERT_FALSE(sheet.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.WaitUntilGone("^进销存制单平台登录$")) << screen.error();
  ASSERT_FALSE(screen.Screenshot("tessaro_program").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

}  // namespace
}  // namespace velk::bills
