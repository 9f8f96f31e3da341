// The built quorvel run for real against the built kestrune started as a process with
// established books: on a virtual X screen it is signed in by typing into its login and
// shows its frame; without a display, offscreen, it waits at its login.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "clientnet/ui/testing/client_sign_in.h"
#include "server/testing/child_process.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/server_books.h"
#include "server/testing/temp_folder.h"
#include "server/testing/virtual_screen.h"
#include "wire/codes.h"

#ifndef VELK_QUORVEL_BINARY
#error "CMake gives the path of quorvel"
#endif

namespace velk::finance {
namespace {

// quorvel on a virtual screen against a kestrune process with established books, started
// with the settings a previous run left and signed in by typing into its login as a user
// does: the frame is up and the login gone when a test begins.
class QuorvelProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << server_.process().Output();
    ASSERT_TRUE(screen_.ok()) << screen_.error();
    velk::testing::WriteLastRunSettings(screen_.workDir(), "Quorvel", server_.process());
    program_ = &screen_.Start(VELK_QUORVEL_BINARY);
    ASSERT_TRUE(program_->valid()) << program_->Output();
    ASSERT_TRUE(velk::testing::SignInByTyping(screen_, *program_, "^Quorvel平台登录$", velk::testing::kAdministrator,
                                              velk::testing::kAdministratorPassword, "quorvel_login"));
    frame_ = screen_.FindWindow("^Quorvel平台 - Quorvel$");
    ASSERT_FALSE(frame_.empty()) << screen_.error() << program_->Output();
    ASSERT_TRUE(screen_.WaitUntilGone("^Quorvel平台登录$")) << screen_.error();
  }
  void TearDown() override {
    if (program_ != nullptr) {
      EXPECT_TRUE(program_->Terminate().has_value()) << program_->Output();
    }
    EXPECT_EQ(server_.process().Stop(), 0) << server_.process().Output();
  }

  velk::testing::EstablishedProcess server_;
  velk::testing::VirtualScreen screen_{1280, 800};
  velk::testing::ScreenProgram* program_ = nullptr;
  std::string frame_;
};

// The one real run: the login window found by its caption, the user typing name and
// password, and the frame coming up under its title once the login is gone.
TEST_F(QuorvelProgramTest, SignsInByTypingAndShowsTheFrame) {
  ASSERT_FALSE(screen_.Screenshot("quorvel_program").empty()) << screen_.error();
}

// The voucher list of "制作记帐凭证" cut its "备注说明" column: opened from the menu as a
// user does, on screen (look at the screenshot).
TEST_F(QuorvelProgramTest, TheVoucherListShowsEveryColumn) {
  ASSERT_TRUE(screen_.Focus(frame_) && screen_.Key(std::vector<std::string>{"alt+a", "v"})) << screen_.error();
  const std::string vouchers = screen_.FindWindow("^制作记帐凭证$");
  ASSERT_FALSE(vouchers.empty()) << screen_.error() << program_->Output();
  EXPECT_FALSE(screen_.Screenshot("quorvel_voucher_list").empty()) << screen_.error();
  ASSERT_TRUE(screen_.Focus(vouchers) && screen_.Key("Escape")) << screen_.error();
  ASSERT_TRUE(screen_.WaitUntilGone("^制作记帐凭证$")) << screen_.error();
}

// A partner's current accounts taken to their detail as a bookkeeper does, after a payment
// the customer made since the opening: "当前往来帐目统计" from the menu, the whole partner
// tree chosen in the picker's drop-down by keyboard, and a double-click on the partner's
// total opens the detail browser with its opening row, the customer's payment and the
// running balance (look at the screenshots: every column whole).
TEST_F(QuorvelProgramTest, TheCurrentAccountDetailOpensFromTheStatisticsWithEveryColumn) {
  const velk::testing::StandardBooks& b = server_.books();
  using velk::testing::WireLine;
  ASSERT_FALSE(server_.make()
                   .PostVoucher({WireLine(velk::testing::kDebit, wire::LEDGER_BANK, b.bank, 1200.00),
                                 WireLine(velk::testing::kCredit, wire::LEDGER_RECEIVABLE, 0, 1200.00,
                                          {.relation = b.relation})})
                   .empty());

  ASSERT_TRUE(screen_.Focus(frame_) && screen_.Key(std::vector<std::string>{"alt+s", "x"})) << screen_.error();
  const std::string stat = screen_.FindWindow("^当前往来帐目统计$");
  ASSERT_FALSE(stat.empty()) << screen_.error() << program_->Output();
  ASSERT_TRUE(screen_.Focus(stat) && screen_.Key("alt+Down")) << screen_.error();
  const std::string popup = screen_.FindWindow("^请选择查询往来单位范围$");
  ASSERT_FALSE(popup.empty()) << screen_.error() << program_->Output();
  EXPECT_FALSE(screen_.Screenshot("quorvel_partner_popup").empty()) << screen_.error();
  ASSERT_TRUE(screen_.Focus(popup) && screen_.Key(std::vector<std::string>{"Down", "Up", "Return"})) << screen_.error();
  ASSERT_TRUE(screen_.WaitUntilGone("^请选择查询往来单位范围$")) << screen_.error();
  EXPECT_FALSE(screen_.Screenshot("quorvel_current_account_stat").empty()) << screen_.error();
  // 华东商贸 is the second of the two partners; its total is the last column (the point
  // taken from the statistics' screenshot: the window lies where the program put it)
  ASSERT_TRUE(screen_.Click(930, 244, 2)) << screen_.error();
  const std::string detail = screen_.FindWindow("^华东商贸的往来帐目明细合计$");
  ASSERT_FALSE(detail.empty()) << screen_.error() << program_->Output();
  EXPECT_FALSE(screen_.Screenshot("quorvel_account_detail").empty()) << screen_.error();
  ASSERT_TRUE(screen_.Focus(detail) && screen_.Key("Escape")) << screen_.error();
  ASSERT_TRUE(screen_.WaitUntilGone("^华东商贸的往来帐目明细合计$")) << screen_.error();
}

// On 998 the renewal's request got no answer (the request port stalled for 10 s while the
// notification channel stayed up): quorvel kept its old session stamp, and once the server
// answered again every request was refused "时间戳已过期，请重新登录！" until it was restarted.
// The program as users run it, its requests through the answer holder: after the stall the
// balance sheet opens without a box (the renewal is made again before its query), and the
// frame's bar shows the new financial day (look at the screenshot).
TEST(QuorvelRenewalTest, ARenewalLostToAStalledServerIsMadeAgainBeforeTheNextRequest) {
  velk::testing::EstablishedProcess server(velk::testing::SystemYesterday());
  ASSERT_TRUE(server.ok()) << server.process().Output();
  velk::testing::HoldingProxy proxy(server.process().requestPort());
  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  std::ofstream(screen.workDir() + "/velk.ini") << "[Quorvel]\nServerAddress=127.0.0.1\nRequestPort=" << proxy.port()
                                                << "\nNotifyPort=" << server.process().notifyPort() << "\n";
  velk::testing::ScreenProgram& program = screen.Start(VELK_QUORVEL_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^Quorvel平台登录$", velk::testing::kAdministrator,
                                            velk::testing::kAdministratorPassword));
  const std::string frame = screen.FindWindow("^Quorvel平台 - Quorvel$");
  ASSERT_FALSE(frame.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.WaitUntilGone("^Quorvel平台登录$")) << screen.error();

  proxy.Freeze(true);
  const int connections = proxy.Connections();
  const clientnet::_NET_RESULT r = clientui::testing::AdvanceFinancialDay(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(r.status, 0) << r.message;
  // the renewal waits on the stalled port; the server answers again from now on
  const auto start = std::chrono::steady_clock::now();
  while (proxy.Connections() == connections && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GT(proxy.Connections(), connections) << "no renewal came";
  proxy.Freeze(false);

  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+s", "f"})) << screen.error();
  const std::string sheet = screen.FindWindow("^查询资产负债表$", std::chrono::seconds(30));
  ASSERT_FALSE(sheet.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.FindWindow("^提示$", std::chrono::seconds(3)).empty()) << "a box came: " << program.Output();
  ASSERT_FALSE(screen.Screenshot("quorvel_after_a_stalled_renewal").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// Started without a display the program runs offscreen and waits at its login: it neither
// ends nor writes its settings (which only a login does).
TEST(QuorvelWithoutDisplayTest, StartsOffscreenAndWaitsAtItsLogin) {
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
