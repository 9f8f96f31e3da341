// A client program on the shared start-up, run for real: the built binary on a virtual X
// screen, signing in by typing against the built kestrune started as a process.
#include <gtest/gtest.h>

#include "server/testing/kestrune_process.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/virtual_screen.h"

#ifndef VELK_SAMPLE_CLIENT
#error "CMake gives the path of velk_sample_client"
#endif

namespace velk::clientui {
namespace {

// What every client program's one real run rests on: its login window is found, typing
// signs in against a real server process, and the main window comes up with the signed-in
// user in its title; the program ends when that window closes.
TEST(ClientProgramRunTest, SignsInByTypingAndShowsTheMainWindow) {
  velk::testing::KestruneProcess server;
  ASSERT_TRUE(server.AddAdministrator("admin", "pw")) << server.lastError();
  ASSERT_TRUE(server.Start()) << server.Output();
  ASSERT_TRUE(server.EstablishAccounts("admin", "pw")) << server.lastError();

  velk::testing::VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  // the server and the ports as a previous run left them; the user types the rest
  velk::testing::WriteLastRunSettings(screen.workDir(), "VelkSample", server);
  velk::testing::ScreenProgram& program = screen.Start(VELK_SAMPLE_CLIENT);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(
      velk::testing::SignInByTyping(screen, program, "^Velk示例客户端登录$", "admin", "pw", "sample_client_login"));

  const std::string main = screen.FindWindow("^Velk示例客户端 - admin ");
  ASSERT_FALSE(main.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.WaitUntilGone("^Velk示例客户端登录$")) << screen.error();
  ASSERT_FALSE(screen.Screenshot("sample_client_main").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

}  // namespace
}  // namespace velk::clientui
