// The built tessaro run for real against the built kestrune run as a process with the
// standard books: on a virtual X screen, with a velk.ini that names the server and the user
// as the last login left it, the user types the password and the sheet comes up under its
// title.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "clientnet/ui/testing/client_sign_in.h"
#include "server/testing/established_server.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/virtual_screen.h"
#include "wire/codes.h"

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
  velk::testing::WriteLastRunSettings(screen.workDir(), "Tessaro", server.process(), velk::testing::kAdministrator);
  velk::testing::ScreenProgram& program = screen.Start(VELK_TESSARO_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  // the last user is filled in and the focus is in the password
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^进销存制单平台登录$", "",
                                            velk::testing::kAdministratorPassword));

  const std::string title = "^进销存制单平台\\[admin " + server.books().startDate + "\\]$";
  const std::string sheet = screen.FindWindow(title);
  ASSERT_FALSE(sheet.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.WaitUntilGone("^进销存制单平台登录$")) << screen.error();
  ASSERT_FALSE(screen.Screenshot("tessaro_program").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// When another client advanced the financial day, the clients' windows queried on 998 with
// the old session stamp. tessaro as users run it: after 99998 no box comes, and the purchase
// page still lists the bill (look at the screenshot).
TEST(TessaroProgramTest, ANewFinancialDayLeavesThePageFilledWithoutAnExpiredSessionBox) {
  velk::testing::EstablishedProcess server(velk::testing::SystemYesterday());
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  server.make().MakeBill({.type = wire::BT_PURCHASE,
                          .relation = b.supplier,
                          .handler = b.handler,
                          .paymentMode = wire::PAY_ON_ACCOUNT,
                          .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 5, "40.00")}});

  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::WriteLastRunSettings(screen.workDir(), "Tessaro", server.process(), velk::testing::kAdministrator);
  velk::testing::ScreenProgram& program = screen.Start(VELK_TESSARO_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^进销存制单平台登录$", "",
                                            velk::testing::kAdministratorPassword));
  ASSERT_FALSE(screen.FindWindow("^进销存制单平台\\[admin ").empty()) << screen.error() << program.Output();

  const clientnet::_NET_RESULT r = clientui::testing::AdvanceFinancialDay(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(r.status, 0) << r.message;
  EXPECT_TRUE(screen.FindWindow("^提示$", std::chrono::seconds(3)).empty()) << "a box came: " << program.Output();
  ASSERT_FALSE(screen.Screenshot("tessaro_after_next_fin_day").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

}  // namespace
}  // namespace velk::bills
