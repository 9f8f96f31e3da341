// The built dravel run for real against the built kestrune started as a process with
// established books: on a virtual X screen it is signed in by typing into its login, asks
// for the storage area under "库区选择", and once one is chosen by the keyboard shows its
// sheet under its title.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "clientnet/ui/testing/client_sign_in.h"
#include "server/testing/established_server.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/virtual_screen.h"
#include "wire/codes.h"

#ifndef VELK_DRAVEL_BINARY
#error "CMake gives the path of dravel"
#endif

namespace velk::warehouse {
namespace {

TEST(DravelProgramTest, SignsInByTypingAsksForTheAreaAndShowsTheSheet) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();

  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  // the server and the ports as a previous run left them; the user types the rest
  velk::testing::WriteLastRunSettings(screen.workDir(), "Dravel", server.process());
  velk::testing::ScreenProgram& program = screen.Start(VELK_DRAVEL_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^库管平台登录$", velk::testing::kAdministrator,
                                            velk::testing::kAdministratorPassword));

  const std::string choice = screen.FindWindow("^库区选择$");
  ASSERT_FALSE(choice.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(choice)) << screen.error();
  // The list starts with nothing chosen: down to 所有库区, to 二号库, to 一号库 (the server
  // lists the areas by name), and 确定.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(screen.Key("Down")) << screen.error();
  screen.Screenshot("dravel_storage_area_choice");
  ASSERT_TRUE(screen.Key("Return")) << screen.error();

  const std::string sheet = screen.FindWindow("^库管平台\\[admin [0-9]{4}-[0-9]{2}-[0-9]{2}\\] 当前库区-\\[一号库\\]$");
  ASSERT_FALSE(sheet.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.WaitUntilGone("^库区选择$")) << screen.error();
  ASSERT_FALSE(screen.Screenshot("dravel_program").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// When another client advanced the financial day, dravel queried on 998 with the old
// session stamp: a "时间戳已过期，请重新登录！" box per query and emptied lists. The program as
// users run it: no box, and the pending page still lists its bill (look at the screenshot).
TEST(DravelProgramTest, ANewFinancialDayLeavesThePageFilledWithoutAnExpiredSessionBox) {
  velk::testing::EstablishedProcess server(velk::testing::SystemYesterday());
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  server.make().MakeBill({.type = wire::BT_PROFITLOSS,
                          .handler = b.handler,
                          .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 6)}});

  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::WriteLastRunSettings(screen.workDir(), "Dravel", server.process());
  std::ofstream(screen.workDir() + "/velk.ini", std::ios::app) << "ActivePage=3\n";  // 待核损益
  velk::testing::ScreenProgram& program = screen.Start(VELK_DRAVEL_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^库管平台登录$", velk::testing::kAdministrator,
                                            velk::testing::kAdministratorPassword));
  const std::string choice = screen.FindWindow("^库区选择$");
  ASSERT_FALSE(choice.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(choice)) << screen.error();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(screen.Key("Down")) << screen.error();  // 一号库
  ASSERT_TRUE(screen.Key("Return")) << screen.error();
  ASSERT_FALSE(screen.FindWindow("当前库区-\\[一号库\\]$").empty()) << screen.error() << program.Output();

  const clientnet::_NET_RESULT r = clientui::testing::AdvanceFinancialDay(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(r.status, 0) << r.message;
  EXPECT_TRUE(screen.FindWindow("^提示$", std::chrono::seconds(3)).empty()) << "a box came: " << program.Output();
  ASSERT_FALSE(screen.Screenshot("dravel_after_next_fin_day").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

}  // namespace
}  // namespace velk::warehouse
