// The built dravel run for real against the built kestrune started as a process with
// established books: on a virtual X screen it is signed in by typing into its login, asks
// for the storage area under "库区选择", and once one is chosen by the keyboard shows its
// sheet under its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "clientnet/bill_requests.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/screen_password_change.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/virtual_screen.h"
#include "wire/codes.h"
#include "wire/requests.h"

#ifndef VELK_DRAVEL_BINARY
#error "CMake gives the path of dravel"
#endif

namespace velk::warehouse {
namespace {

// "库存审核确认" of the profit/loss dialog on a screen of 1280 x 800 (from the screenshots:
// without a window manager each dialog lies where the program puts it).
constexpr int kConfirmX = 822, kConfirmY = 516;
// The verified list of the user's own profit/loss bills (32141 + 3 x type 4 + 0).
constexpr int kOwnProfitLossVerifiedList = wire::REQ_STOCKBILL_LIST + 3 * wire::BT_PROFITLOSS;
constexpr const char* kProfitLossDialogTitle = "^商品损益单审核$";

// Signs in by typing and chooses 一号库 under "库区选择" by the keyboard: the list starts with
// nothing chosen, then 所有库区, 二号库 and 一号库 (the server lists the areas by name). The
// sheet is shown when it returns.
::testing::AssertionResult SignInToArea1(velk::testing::VirtualScreen& screen, velk::testing::ScreenProgram& program) {
  const ::testing::AssertionResult signedIn = velk::testing::SignInByTyping(
      screen, program, "^库管平台登录$", velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  if (!signedIn) return signedIn;
  const std::string choice = screen.FindWindow("^库区选择$");
  if (choice.empty() || !screen.Focus(choice) ||
      !screen.Key(std::vector<std::string>{"Down", "Down", "Down", "Return"}))
    return ::testing::AssertionFailure() << "库区选择: " << screen.error() << program.Output();
  if (screen.FindWindow("当前库区-\\[一号库\\]$").empty())
    return ::testing::AssertionFailure() << "the sheet: " << screen.error() << program.Output();
  return ::testing::AssertionSuccess();
}

// The widths of the sheet's tabs in a screenshot, left to right, measured between their
// borders on a row above the captions (the sheet fills the screen; the row is taken from the
// screenshots): the borders are the only pixels there darker than the tabs' fill.
std::vector<int> TabWidths(const std::string& screenshot) {
  constexpr int kRowAboveCaptions = 35;
  constexpr int kBorderBelow = 215;  // grey level: borders 171-200, fills and background 232 and up
  const QImage image(QString::fromStdString(screenshot));
  std::vector<int> borders;
  for (int x = 0; x < image.width() && kRowAboveCaptions < image.height(); ++x) {
    const bool border = qGray(image.pixel(x, kRowAboveCaptions)) < kBorderBelow;
    if (border && (borders.empty() || borders.back() != x - 1)) borders.push_back(x);
    if (border) borders.back() = x;  // a border two pixels wide counts once, at its right
  }
  std::vector<int> widths;
  for (std::size_t i = 1; i < borders.size(); ++i) widths.push_back(borders[i] - borders[i - 1]);
  return widths;
}

// Dravel started on `screen` as the last run left it at 待核损益, its requests through
// `proxy`, signed in to 一号库.
void StartAtPendingProfitLoss(velk::testing::VirtualScreen& screen, velk::testing::EstablishedProcess& server,
                              velk::testing::HoldingProxy& proxy, velk::testing::ScreenProgram** started) {
  velk::testing::WriteLastRunSettings(screen.workDir(), "Dravel", server.process(), "", proxy.port());
  std::ofstream(screen.workDir() + "/velk.ini", std::ios::app) << "ActivePage=3\n";  // 待核损益
  velk::testing::ScreenProgram& program = screen.Start(VELK_DRAVEL_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(SignInToArea1(screen, program));
  *started = &program;
}

// Books with one profit/loss bill of six pieces into 一号库 and dravel started at 待核损益 on a
// screen of its own, its requests through `proxy`. Members end in the order a test's locals
// did: the program and its screen first, then the proxy, then the server.
struct OneBillAtPendingProfitLoss {
  velk::testing::EstablishedProcess server;
  std::unique_ptr<velk::testing::HoldingProxy> proxy;
  velk::testing::VirtualScreen screen{1280, 800};
  velk::testing::ScreenProgram* program = nullptr;
  std::vector<std::string> bill;

  void Start() {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    const velk::testing::StandardBooks& b = server.books();
    bill = server.make().MakeBill({.type = wire::BT_PROFITLOSS,
                                   .handler = b.handler,
                                   .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 6)}});
    ASSERT_FALSE(bill.empty());
    proxy = std::make_unique<velk::testing::HoldingProxy>(server.process().requestPort());
    ASSERT_TRUE(screen.ok()) << screen.error();
    ASSERT_NO_FATAL_FAILURE(StartAtPendingProfitLoss(screen, server, *proxy, &program));
  }
};

// The first row of 待核损益 double-clicked once the page has listed it (the program reads the
// click once that list's request is over): its verification dialog's window, or "".
std::string VerifyTheFirstRow(velk::testing::VirtualScreen& screen, velk::testing::HoldingProxy& proxy) {
  const int pendingList = clientnet::BillListRequestNo({}, 0, wire::BT_PROFITLOSS);
  if (!ui::testing::WaitUntil([&] { return proxy.Requests(pendingList) > 0; }, 10000) || !screen.Click(70, 128, 2))
    return "";
  return screen.FindWindow(kProfitLossDialogTitle, std::chrono::seconds(30));
}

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
  ASSERT_TRUE(SignInToArea1(screen, program));

  const clientnet::_NET_RESULT r = clientui::testing::AdvanceFinancialDay(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(r.status, 0) << r.message;
  EXPECT_TRUE(screen.FindWindow("^提示$", std::chrono::seconds(3)).empty()) << "a box came: " << program.Output();
  ASSERT_FALSE(screen.Screenshot("dravel_after_next_fin_day").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A verification whose answer was lost, confirmed again once the notices had emptied its
// dialog, was told "单据已经被删除，无法审核！" although the server had verified it. The program
// as users run it, its requests through the answer holder: the bill double-clicked on its
// page, "库存审核确认" with the answer held, the lost answer's box, then "库存审核确认" again:
// the verification's notices wait for the server to answer the program again, so that this
// confirmation meets the server's refusal of a changed bill, looks through the verified rows
// and says the bill is verified; its answers bring the notices, which empty the dialog, and a
// confirmation after that looks and says so again, nothing verified twice (look at the
// screenshots).
TEST(DravelProgramTest, AVerificationWhoseAnswerWasLostIsSaidToBeVerifiedWhenConfirmedAgain) {
  OneBillAtPendingProfitLoss at;
  ASSERT_NO_FATAL_FAILURE(at.Start());
  velk::testing::EstablishedProcess& server = at.server;
  velk::testing::HoldingProxy& proxy = *at.proxy;
  velk::testing::VirtualScreen& screen = at.screen;
  velk::testing::ScreenProgram& program = *at.program;

  const std::string dialog = VerifyTheFirstRow(screen, proxy);
  ASSERT_FALSE(dialog.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("dravel_verify_before_a_lost_answer").empty()) << screen.error();

  proxy.HoldAnswersOf({wire::REQ_BILL_VERIFY});
  ASSERT_TRUE(screen.Click(kConfirmX, kConfirmY)) << screen.error();  // 库存审核确认
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(lost.empty()) << screen.error() << program.Output();
  proxy.HoldAnswersOf({});
  EXPECT_EQ(proxy.HeldAnswers(), 1);  // the bill was verified
  EXPECT_FALSE(screen.Screenshot("dravel_verify_lost_answer").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(lost) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();

  int stockBillLists = proxy.Requests(kOwnProfitLossVerifiedList);
  ASSERT_TRUE(screen.Click(kConfirmX, kConfirmY)) << screen.error();
  const std::string said = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(said.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("dravel_verify_confirmed_again").empty()) << screen.error();
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_VERIFY), 2);  // the second refused: the bill changed
  EXPECT_GT(proxy.Requests(kOwnProfitLossVerifiedList), stockBillLists);
  ASSERT_TRUE(screen.Focus(said) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();

  // The notices of the verification, owed until the server answered, reach the dialog: it loads
  // the bill again and finds it gone (the program reads the click below once that is over).
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy.Requests(wire::REQ_BILL_DETAIL) >= 2; }, 10000));
  stockBillLists = proxy.Requests(kOwnProfitLossVerifiedList);
  ASSERT_TRUE(screen.Click(kConfirmX, kConfirmY)) << screen.error();
  const std::string saidAgain = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(saidAgain.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("dravel_verify_confirmed_once_emptied").empty()) << screen.error();
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_VERIFY), 2);
  EXPECT_GT(proxy.Requests(kOwnProfitLossVerifiedList), stockBillLists);
  ASSERT_TRUE(screen.Focus(saidAgain) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.FindWindow(kProfitLossDialogTitle, std::chrono::milliseconds(200)).empty());  // it stays
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A bill double-clicked while its rows could not be read opened the verification dialog
// empty, and its first confirmation once the server answered said "单据已经发生变化，请核实！".
// The program as users run it, its requests through the answer holder refusing the bill's
// rows: the refusal is said and no dialog opens (the first screenshot); once the server
// answers, the same double-click opens the dialog with the bill (the second).
TEST(DravelProgramTest, ABillThatCannotBeReadOpensNoVerificationDialog) {
  OneBillAtPendingProfitLoss at;
  ASSERT_NO_FATAL_FAILURE(at.Start());
  velk::testing::HoldingProxy& proxy = *at.proxy;
  velk::testing::VirtualScreen& screen = at.screen;
  velk::testing::ScreenProgram& program = *at.program;

  const int pendingList = clientnet::BillListRequestNo({}, 0, wire::BT_PROFITLOSS);
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy.Requests(pendingList) > 0; }, 10000));
  proxy.RefuseRequestsOf({wire::REQ_BILL_DETAIL});
  ASSERT_TRUE(screen.Click(70, 128, 2)) << screen.error();
  const std::string said = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(said.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.FindWindow(kProfitLossDialogTitle, std::chrono::milliseconds(200)).empty());
  EXPECT_FALSE(screen.Screenshot("dravel_verify_unread_bill_not_opened").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(said) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_TRUE(screen.FindWindow(kProfitLossDialogTitle, std::chrono::milliseconds(500)).empty())
      << "an empty bill offered for verification";

  proxy.RefuseRequestsOf({});
  ASSERT_TRUE(screen.Click(70, 128, 2)) << screen.error();
  ASSERT_FALSE(screen.FindWindow(kProfitLossDialogTitle, std::chrono::seconds(30)).empty())
      << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("dravel_verify_opened_once_read").empty()) << screen.error();
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_VERIFY), 0);
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(at.server.process().Stop(), 0) << at.server.process().Output();
}

// A password change whose answer was lost while the server then stayed silent left dravel
// signing with the old password while the server held the new one: the box said only the
// time-out, and every later request was refused "密码不正确！". The program as users run it, its
// requests through the answer holder: the change's answer held, the server silent after it;
// the box says the new password may or may not be stored (the first screenshot). Once the
// server answers again, the bill double-clicked opens its verification dialog: its load is
// refused the old password, sent again with the new one, and the program says that the new
// password holds (the second screenshot, the bill shown behind the box).
TEST(DravelProgramTest, APasswordChangeLostInAnOutageIsFoundOutOnceTheServerAnswers) {
  OneBillAtPendingProfitLoss at;
  ASSERT_NO_FATAL_FAILURE(at.Start());
  velk::testing::EstablishedProcess& server = at.server;
  velk::testing::HoldingProxy& proxy = *at.proxy;
  velk::testing::VirtualScreen& screen = at.screen;
  velk::testing::ScreenProgram& program = *at.program;
  const std::string sheet = screen.FindWindow("当前库区-\\[一号库\\]$");

  const velk::testing::PasswordDialog passwordDialog{sheet, {"alt+o", "p"}, "^修改当前用户密码$", "^提示$"};
  const std::string newPassword = "Xin2027";
  std::string change;
  ASSERT_NO_FATAL_FAILURE(velk::testing::TypePasswordChange(screen, program, passwordDialog, newPassword, &change));
  ASSERT_NO_FATAL_FAILURE(velk::testing::ConfirmPasswordChangeInAnOutage(screen, program, proxy, passwordDialog, change,
                                                                         "dravel_password_change_in_an_outage"));

  const std::string dialog = VerifyTheFirstRow(screen, proxy);
  ASSERT_FALSE(dialog.empty()) << screen.error() << program.Output();
  const std::string holds = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(holds.empty()) << "the program said nothing: " << screen.error() << program.Output();
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_DETAIL), 2);  // refused the old password, then read with the new
  EXPECT_FALSE(screen.Screenshot("dravel_new_password_found_to_hold").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(holds) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  // (the server holds the new password: a sign-in with the old one would fail the test here)
  clientui::testing::SignInClient(server.process().requestPort(), velk::testing::kAdministrator, newPassword, '3');
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// One lost answer cost three time-outs and two boxes: a verification whose answer was lost
// and the server silent after it; while its box was up the verification's notices refilled the
// pages through the server (31181 waited out behind the box), once it was answered that refill
// was made again, another time-out, and then a second bare box "网络通讯错误：接受应答超时！".
// The program as users run it, its requests through the answer holder: the verification's
// answer held and the server silent from then on; the lost answer's box is the only one and
// nothing is sent behind it, the bill still listed behind it (the first screenshot), nor once
// it is answered. Once the server answers again, the next confirmation finds the bill verified,
// and that answer brings the refill: the page and every tab read again (the second).
TEST(DravelProgramTest, ARefreshOwedBehindALostVerificationsBoxWaitsUntilTheServerAnswers) {
  OneBillAtPendingProfitLoss at;
  ASSERT_NO_FATAL_FAILURE(at.Start());
  velk::testing::EstablishedProcess& server = at.server;
  velk::testing::HoldingProxy& proxy = *at.proxy;
  velk::testing::VirtualScreen& screen = at.screen;
  velk::testing::ScreenProgram& program = *at.program;
  ASSERT_FALSE(VerifyTheFirstRow(screen, proxy).empty()) << screen.error() << program.Output();

  proxy.HoldAnswersOf({wire::REQ_BILL_VERIFY});
  proxy.FreezeOnceHeld(true);
  const int connections = proxy.Connections() + 1;                    // and the verification's
  ASSERT_TRUE(screen.Click(kConfirmX, kConfirmY)) << screen.error();  // 库存审核确认
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(lost.empty()) << screen.error() << program.Output();
  // The notices of the verification came while it waited: they are delivered behind the box.
  EXPECT_FALSE(ui::testing::WaitUntil(
      [&] { return proxy.Connections() > connections || screen.CountWindows("^提示$") > 1; }, 5000))
      << "a refresh was sent behind the lost answer's box";
  EXPECT_FALSE(screen.Screenshot("dravel_refresh_owed_behind_a_lost_verification").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(lost) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(ui::testing::WaitUntil(
      [&] { return proxy.Connections() > connections || screen.CountWindows("^提示$") > 0; }, 12000))
      << "the refresh was sent once the box was answered";

  proxy.Freeze(false);
  proxy.FreezeOnceHeld(false);
  proxy.HoldAnswersOf({});
  const int pendingList = clientnet::BillListRequestNo({}, 0, wire::BT_PROFITLOSS);
  const int lists = proxy.Requests(pendingList);
  const int counts = proxy.Requests(wire::REQ_BILL_PENDING_LIST);
  ASSERT_TRUE(screen.Click(kConfirmX, kConfirmY)) << screen.error();  // 库存审核确认 again
  const std::string verified = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(verified.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(ui::testing::WaitUntil(
      [&] { return proxy.Requests(pendingList) > lists && proxy.Requests(wire::REQ_BILL_PENDING_LIST) >= counts + 7; },
      10000))
      << "not refreshed once the server answered";
  EXPECT_FALSE(screen.Screenshot("dravel_refreshed_once_the_server_answers").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(verified) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

using velk::testing::FailingPort;

class DravelFailingPortProgramTest : public ::testing::TestWithParam<FailingPort> {};

// A verification makes the server send notices 133, 134 and 135. With the request port
// silent, dravel froze and showed a box at +12, +23 and +34 s, three boxes at once when the
// port reset, and its tabs then read "[-1]" or "[0]" (later their captions alone, as tabs
// never counted). The program as users run it, its requests through the answer holder: the
// three notices cost one request (one time-out) and one box, and afterwards the tabs say
// "[?]" (look at the screenshots).
TEST_P(DravelFailingPortProgramTest, AVerificationCostsOneRequestOneBoxAndMarksTheTabsCountsFailed) {
  const FailingPort& port = GetParam();
  OneBillAtPendingProfitLoss at;
  ASSERT_NO_FATAL_FAILURE(at.Start());
  velk::testing::EstablishedProcess& server = at.server;
  velk::testing::HoldingProxy& proxy = *at.proxy;
  velk::testing::VirtualScreen& screen = at.screen;
  velk::testing::ScreenProgram& program = *at.program;
  const std::vector<std::string>& bill = at.bill;
  const velk::testing::StandardBooks& b = server.books();
  // Every caption has four characters: the seven pending tabs are wider once their counts show.
  std::vector<int> counted;
  ASSERT_TRUE(ui::testing::WaitUntil(
      [&] {
        counted = TabWidths(screen.Screenshot(std::string("dravel_counts_before_a_port_") + port.name));
        if (counted.size() != 11) return false;
        for (std::size_t tab = 0; tab < 7; ++tab)
          if (counted[tab] <= counted[10]) return false;
        return true;
      },
      5000))
      << ::testing::PrintToString(counted) << screen.error();

  (proxy.*port.fail)(true);
  const int connections = proxy.Connections();
  ASSERT_FALSE(server.make().VerifyBill(bill, b.keeper).empty());  // past the holder: 133, 134, 135
  const std::string box = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(box.empty()) << "the failing port said nothing: " << screen.error() << program.Output();
  // A second refresh would ask at once: the first one's connection is closed by now.
  EXPECT_FALSE(ui::testing::WaitUntil(
      [&] { return proxy.Connections() - connections > 1 || screen.CountWindows("^提示$") > 1; }, 1000));
  EXPECT_EQ(proxy.Connections() - connections, 1);
  EXPECT_EQ(screen.CountWindows("^提示$"), 1);
  EXPECT_FALSE(screen.Screenshot(std::string("dravel_box_of_a_port_") + port.name).empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(box) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();

  // The seven pending tabs trade their one-digit "[n]" for "[?]", narrower in this font than
  // any digit: "[-1]" would be wider, "[0]" as wide, the caption alone no wider than the four
  // tabs that never had a count.
  const int uncounted = *std::max_element(counted.begin() + 7, counted.end());
  std::vector<int> shown;
  EXPECT_TRUE(ui::testing::WaitUntil(
      [&] {
        shown = TabWidths(screen.Screenshot(std::string("dravel_tabs_after_a_port_") + port.name));
        if (shown.size() != counted.size()) return false;
        for (std::size_t tab = 0; tab < shown.size(); ++tab)
          if (tab < 7 ? shown[tab] >= counted[tab] || shown[tab] <= uncounted : shown[tab] != counted[tab])
            return false;
        return true;
      },
      5000))
      << ::testing::PrintToString(shown) << " against " << ::testing::PrintToString(counted);
  EXPECT_EQ(proxy.Connections() - connections, 1);
  (proxy.*port.fail)(false);
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

INSTANTIATE_TEST_SUITE_P(Ports, DravelFailingPortProgramTest, ::testing::ValuesIn(velk::testing::kFailingPorts),
                         [](const ::testing::TestParamInfo<FailingPort>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velk::warehouse
