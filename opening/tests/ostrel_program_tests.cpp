// The built ostrel run for real, started by a launcher with seven arguments: on a virtual
// screen it opens its main dialog without a login, and says a list whose answer did not come
// instead of showing figures it never got, finds out what a take-back, an add or an equity
// figure whose answer was lost left on the server, and shows ten-digit sums whole; a refused
// sign-in and refused arguments end it with their exit codes and a line on standard error,
// before any window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clientnet/money_text.h"
#include "opening_books.h"
#include "server/testing/child_process.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/kestrune_process.h"
#include "server/testing/temp_folder.h"
#include "server/testing/virtual_screen.h"
#include "wire/codes.h"
#include "wire/requests.h"

#ifndef VELK_OSTREL_BINARY
#error "CMake gives the path of ostrel"
#endif

namespace velk::opening {
namespace {

using velk::testing::KestruneProcess;

// Points on a 1024 x 768 screen: the fixed-asset dialog's "添加", the capital dialog's field.
constexpr int kAddX = 578, kAddY = 530;
constexpr int kCapitalX = 548, kCapitalY = 289;
constexpr int kCashY = 110;         // the first line of the assets, 【现金】
constexpr int kCapitalLineY = 409;  // the first line of the owner's equity, 【实收资本】
// The cash dialog's first row and its "添加".
constexpr int kCashRowX = 400, kCashRowY = 170;
constexpr int kCashAddX = 566, kCashAddY = 483;

// Polls a state of the program (what the server holds, what the answer holder saw) until it
// holds or the bound passes.
bool Eventually(const std::function<bool()>& holds, std::chrono::seconds bound = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return holds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class OstrelProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.AddAdministrator("admin", "pw")) << server.lastError();
    ASSERT_TRUE(server.Start()) << server.Output();
    admin.emplace(server.Session("admin", "pw", '4'));
    ASSERT_EQ(admin->Login(), 1) << admin->lastMessage();
    memberId = admin->memberId();
    timestamp = admin->timestamp();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(workDir, ec);
  }
  // The seven arguments of a launcher, the password's place "-".
  std::vector<std::string> Arguments(const std::string& port = "", const std::string& timeOut = "30") const {
    return {"127.0.0.1",
            port.empty() ? std::to_string(server.requestPort()) : port,
            std::to_string(memberId),
            "admin",
            "-",
            timeOut,
            timestamp};
  }
  // The opening records made through the administrator's session.
  void MakeRecords() {
    make.emplace(*admin);
    ids = testing::MakeOpeningRecords(*make);
  }
  // The records, and books that balance: cash 10,000.00 and bank 67,600.00 against a paid-in
  // capital of 77,600.00.
  void MakeBalancedBooks() {
    MakeRecords();
    ASSERT_TRUE(make->AddOpening({wire::LEDGER_CASH, ids.cash, 0, 0, 0, "10000.00"}));
    ASSERT_TRUE(make->AddOpening({wire::LEDGER_BANK, ids.bank, 0, 0, 0, "67600.00"}));
    ASSERT_TRUE(make->AddOpening({wire::LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "77600.00"}));
  }
  // The money of a ledger's opening rows as the server lists them, read past the program.
  std::vector<std::string> Stored(int ledger) const {
    std::vector<std::string> money;
    for (const auto& r : testing::ListedRows(testing::OstrelPara(*admin, server.notifyPort()), ledger))
      money.push_back(clientnet::MoneyText(r.SumofMoney));
    return money;
  }
  // ostrel run to its end without a display; its exit status and standard error.
  velk::testing::ProgramRun RunWithoutDisplay(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> argv = {VELK_OSTREL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    velk::testing::ChildOptions options;
    options.workDir = workDir;
    options.input = input;
    options.env = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return velk::testing::RunProgram(argv, options, std::chrono::seconds(30));
  }

  KestruneProcess server;
  std::optional<velk::testing::ServerSession> admin;  // signed in as the launcher's user
  int memberId = 0;
  std::string timestamp;
  std::optional<velk::testing::BooksBuilder> make;
  testing::OpeningRecords ids;
  std::string workDir = velk::testing::MakeTempFolder("ostrel-run");
};

// A launcher's start: the password comes on standard input, the main dialog opens at once
// with no login dialog before it.
TEST_F(OstrelProgramTest, SevenArgumentsOpenTheMainDialogWithoutALogin) {
  velk::testing::VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram& program = screen.Start(VELK_OSTREL_BINARY, Arguments(), "pw\n");
  ASSERT_TRUE(program.valid()) << program.Output();
  const std::string main = screen.FindWindow("^初始建帐平台$");
  ASSERT_FALSE(main.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.FindWindow("登录", std::chrono::milliseconds(300)).empty());
  EXPECT_FALSE(screen.Screenshot("ostrel_command_line_start").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// What a user of the main dialog meets, on screen (look at the screenshots): the fixed-asset
// opening dialog at its first size hid its "当前价值" column behind the edge; a refusal's box
// showed "OK" in a Chinese interface; a click into the paid-in capital's "0.00" and "20" gave
// "0.0020". The points clicked are where the dialogs sit on this screen (no window manager
// moves them): the main dialog's rows, the fixed-asset dialog's "添加", the capital's field.
TEST_F(OstrelProgramTest, TheOpeningDialogsShowTheirColumnsChineseBoxesAndTypedFigures) {
  velk::testing::VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram& program = screen.Start(VELK_OSTREL_BINARY, Arguments(), "pw\n");
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_FALSE(screen.FindWindow("^初始建帐平台$").empty()) << screen.error() << program.Output();

  ASSERT_TRUE(screen.Click(115, 278, 2)) << screen.error();  // 【固定资产】
  const std::string assets = screen.FindWindow("^固定资产明细帐户初始数据$");
  ASSERT_FALSE(assets.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_fixed_asset_dialog").empty()) << screen.error();
  ASSERT_TRUE(screen.Click(kAddX, kAddY)) << screen.error();  // 添加, nothing chosen
  const std::string box = screen.FindWindow("^提示$");
  ASSERT_FALSE(box.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_message_box").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(box) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Focus(assets) && screen.Key("Escape")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^固定资产明细帐户初始数据$")) << screen.error();

  ASSERT_TRUE(screen.Click(115, kCapitalLineY, 2)) << screen.error();  // 【实收资本】
  ASSERT_FALSE(screen.FindWindow("^实收资本数据$").empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Click(kCapitalX, kCapitalY) && screen.Type("20")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("ostrel_capital_typed_20").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// The answer of 50241 lost once at the start: the main window showed 现金 at 0.00 and the
// assets 10,000.00 short (67,600.00 against 77,600.00) without a word; against a silent server
// a double-click on a ledger sent two requests and opened an empty dialog without a message.
// The program as a launcher starts it, its requests through the answer holder (look at the
// screenshots): the lost answer is said, no figure or total stands where the answer did not
// come, and 现金's dialog, answered, fills the assets again; on a silent server the
// double-click costs one time-out and one box, and no dialog opens.
TEST_F(OstrelProgramTest, AListWhoseAnswerDidNotComeIsSaidAndShowsNoFigure) {
  ASSERT_NO_FATAL_FAILURE(MakeBalancedBooks());
  velk::testing::HoldingProxy proxy(server.requestPort());
  proxy.HoldAnswersOf({wire::REQ_OPENING_LIST});

  velk::testing::VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram& program =
      screen.Start(VELK_OSTREL_BINARY, Arguments(std::to_string(proxy.port()), "3"), "pw\n");
  ASSERT_TRUE(program.valid()) << program.Output();
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(lost.empty()) << "the lost list said nothing: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_lost_list_box").empty()) << screen.error();
  EXPECT_EQ(proxy.Requests(wire::REQ_OPENING_LIST), 1);
  proxy.HoldAnswersOf({});
  ASSERT_TRUE(screen.Focus(lost) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_FALSE(screen.FindWindow("^初始建帐平台$").empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_lost_list_no_figures").empty()) << screen.error();

  ASSERT_TRUE(screen.Click(115, kCashY, 2)) << screen.error();  // 【现金】, answered now
  const std::string cash = screen.FindWindow("^现金子帐户初始数据$");
  ASSERT_FALSE(cash.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(cash) && screen.Key("Escape") && screen.WaitUntilGone("^现金子帐户初始数据$"))
      << screen.error();
  EXPECT_FALSE(screen.Screenshot("ostrel_lost_list_assets_filled_again").empty()) << screen.error();

  proxy.Freeze(true);
  const int before = proxy.Connections();
  ASSERT_TRUE(screen.Click(115, kCashY, 2)) << screen.error();
  const std::string silent = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(silent.empty()) << "the silent server said nothing: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_silent_ledger_box").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(silent) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_TRUE(screen.FindWindow("^现金子帐户初始数据$", std::chrono::milliseconds(1500)).empty());
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);  // the list is not asked for again
  EXPECT_EQ(proxy.Connections() - before, 1);
  proxy.Freeze(false);
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// What a user of the ledger dialogs met when an answer did not come (look at the
// screenshots): a double-clicked cash row whose take-back was lost was gone from the server
// while its dialog still listed it and the editor stayed empty, and a take-back that never
// arrived said nothing; an add whose answer was lost asked the user to look at a list that did
// not show the stored row; a paid-in capital whose add was lost after the delete said "数据可能
// 已经保存" while the server held none; 10,000,000.00 showed "###". One start, through the
// answer holder: the figures show whole; the take-back never arrived is said; the lost one
// puts the row into the editor, from where "添加" stores it again, its answer lost: the list
// is read again before the box asks, and a second "添加" is refused, the row stored once; the
// lost capital is said not stored, stays typed, and the next "确定" stores it.
TEST_F(OstrelProgramTest, LostTakeBacksAndEquityFiguresAreFoundOutAndWideFiguresShowWhole) {
  MakeRecords();
  ASSERT_TRUE(make->AddOpening({wire::LEDGER_CASH, ids.cash, 0, 0, 0, "10000.00"}));
  ASSERT_TRUE(make->AddOpening({wire::LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "10000000.00"}));
  for (int area : {ids.area1, ids.area2})
    for (int goods : {ids.goods1, ids.goods2})
      ASSERT_TRUE(make->AddOpening({wire::LEDGER_STOCK, area, 0, 0, goods, "-999999999.99", 1}));
  velk::testing::HoldingProxy proxy(server.requestPort());

  velk::testing::VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram& program =
      screen.Start(VELK_OSTREL_BINARY, Arguments(std::to_string(proxy.port()), "2"), "pw\n");
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_FALSE(screen.FindWindow("^初始建帐平台$").empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_wide_figures_whole").empty()) << screen.error();

  ASSERT_TRUE(screen.Click(115, kCashY, 2)) << screen.error();  // 【现金】
  const std::string cash = screen.FindWindow("^现金子帐户初始数据$");
  ASSERT_FALSE(cash.empty()) << screen.error() << program.Output();
  proxy.DropRequestsOf({wire::REQ_OPENING_DELETE});
  ASSERT_TRUE(screen.Click(kCashRowX, kCashRowY, 2)) << screen.error();
  const std::string kept = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(kept.empty()) << "the take-back never arrived said nothing: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_take_back_not_taken").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(kept) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_EQ(Stored(wire::LEDGER_CASH), std::vector<std::string>{"10000.00"});

  proxy.DropRequestsOf({});
  proxy.HoldAnswersOf({wire::REQ_OPENING_DELETE});
  const int lists = proxy.Requests(wire::REQ_OPENING_LIST);
  ASSERT_TRUE(screen.Click(kCashRowX, kCashRowY, 2)) << screen.error();
  // The look that finds the row gone, then the list filled again.
  ASSERT_TRUE(Eventually([&] { return proxy.Requests(wire::REQ_OPENING_LIST) >= lists + 2; }));
  EXPECT_TRUE(Stored(wire::LEDGER_CASH).empty());
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_FALSE(screen.Screenshot("ostrel_take_back_lost_in_editor").empty()) << screen.error();
  proxy.HoldAnswersOf({wire::REQ_OPENING_ADD});
  const int listed = proxy.Requests(wire::REQ_OPENING_LIST);
  ASSERT_TRUE(screen.Click(kCashAddX, kCashAddY)) << screen.error();  // 添加, its answer lost
  const std::string look = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(look.empty()) << "the lost add said nothing: " << screen.error() << program.Output();
  EXPECT_EQ(proxy.Requests(wire::REQ_OPENING_LIST), listed + 1);  // listed before the box asks to look
  EXPECT_EQ(Stored(wire::LEDGER_CASH), std::vector<std::string>{"10000.00"});
  EXPECT_FALSE(screen.Screenshot("ostrel_cash_add_lost_row_listed").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(look) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  proxy.HoldAnswersOf({});
  const int adds = proxy.Requests(wire::REQ_OPENING_ADD);
  ASSERT_TRUE(screen.Click(kCashAddX, kCashAddY)) << screen.error();  // 添加 again, the fields kept
  const std::string refused = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(refused.empty()) << "the second add said nothing: " << screen.error() << program.Output();
  EXPECT_EQ(proxy.Requests(wire::REQ_OPENING_ADD), adds + 1);
  EXPECT_EQ(Stored(wire::LEDGER_CASH), std::vector<std::string>{"10000.00"});
  EXPECT_FALSE(screen.Screenshot("ostrel_cash_second_add_refused").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(refused) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Focus(cash) && screen.Key("Escape") && screen.WaitUntilGone("^现金子帐户初始数据$"))
      << screen.error();

  ASSERT_TRUE(screen.Click(115, kCapitalLineY, 2)) << screen.error();  // 【实收资本】
  const std::string capital = screen.FindWindow("^实收资本数据$");
  ASSERT_FALSE(capital.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Click(kCapitalX, kCapitalY) && screen.Key("ctrl+a") && screen.Type("20000000")) << screen.error();
  proxy.DropRequestsOf({wire::REQ_OPENING_ADD});
  ASSERT_TRUE(screen.Key("Return")) << screen.error();
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(lost.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_capital_add_lost").empty()) << screen.error();
  EXPECT_TRUE(Stored(wire::LEDGER_PAID_IN_CAPITAL).empty());
  ASSERT_TRUE(screen.Focus(lost) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  proxy.DropRequestsOf({});
  ASSERT_EQ(screen.CountWindows("^实收资本数据$"), 1);  // the typed figure kept
  const int filled = proxy.Requests(wire::REQ_OPENING_LIST);
  ASSERT_TRUE(screen.Focus(capital) && screen.Key("Return") && screen.WaitUntilGone("^实收资本数据$"))
      << screen.error();
  EXPECT_EQ(Stored(wire::LEDGER_PAID_IN_CAPITAL), std::vector<std::string>{"20000000.00"});
  ASSERT_TRUE(Eventually([&] { return proxy.Requests(wire::REQ_OPENING_LIST) >= filled + 3; }));  // the equity list
  EXPECT_FALSE(screen.Screenshot("ostrel_capital_stored_after_a_lost_add").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// An outage, tried on the built program through the answer holder (look at the screenshots):
// a cash row's take-back had its answer lost and its look failed too; the row was deleted on
// the server while the box said "请先查看列表：仍在列表中的数据不必重新添加" over a list never read
// again that still showed it, and 退出 then left the platform at 【现金】 0.00 without a word.
// A paid-in capital whose add was lost after its delete, with the look failing, spoke only of
// the typed figure, and 取消 left the capital at 0.00. Now: the boxes say both possibilities
// of each figure; the cash list is emptied and marked unread; 退出 looks, and asks (No keeps
// the row in the editor); once the server answers, 添加 reads the list first and stores the
// row once. The capital's 取消 asks too; left in the outage, the platform shows no figure it
// could not read again and marks the list, and the next fill shows the server's figures.
TEST_F(OstrelProgramTest, AnOutageAfterALostAnswerIsSaidBothWaysAndNoListStaysAsIfRead) {
  ASSERT_NO_FATAL_FAILURE(MakeBalancedBooks());
  velk::testing::HoldingProxy proxy(server.requestPort());
  const auto answerAgain = [&] {
    proxy.FreezeOnceHeld(false);
    proxy.HoldAnswersOf({});
    proxy.DropRequestsOf({});
    proxy.Freeze(false);
  };

  velk::testing::VirtualScreen screen(1024, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram& program =
      screen.Start(VELK_OSTREL_BINARY, Arguments(std::to_string(proxy.port()), "2"), "pw\n");
  ASSERT_TRUE(program.valid()) << program.Output();
  const std::string platform = screen.FindWindow("^初始建帐平台$");
  ASSERT_FALSE(platform.empty()) << screen.error() << program.Output();

  ASSERT_TRUE(screen.Click(115, kCashY, 2)) << screen.error();  // 【现金】
  const std::string cash = screen.FindWindow("^现金子帐户初始数据$");
  ASSERT_FALSE(cash.empty()) << screen.error() << program.Output();
  proxy.HoldAnswersOf({wire::REQ_OPENING_DELETE});
  proxy.FreezeOnceHeld(true);
  ASSERT_TRUE(screen.Click(kCashRowX, kCashRowY, 2)) << screen.error();
  const std::string doubt = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(doubt.empty()) << "the take-back in doubt said nothing: " << screen.error() << program.Output();
  EXPECT_TRUE(Stored(wire::LEDGER_CASH).empty());  // deleted on the server
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_take_back_box").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(doubt) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_take_back_list_unread").empty()) << screen.error();

  const int looks = proxy.Connections();
  ASSERT_TRUE(screen.Focus(cash) && screen.Key("Escape")) << screen.error();  // 退出
  const std::string leave = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(leave.empty()) << "退出 asked nothing: " << screen.error() << program.Output();
  EXPECT_EQ(proxy.Connections(), looks + 1);  // it looked first
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_take_back_leave_question").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(leave) && screen.Key("Escape") && screen.WaitUntilGone("^提示$")) << screen.error();  // 否
  EXPECT_EQ(screen.CountWindows("^现金子帐户初始数据$"), 1);

  answerAgain();
  const int adds = proxy.Requests(wire::REQ_OPENING_ADD);
  ASSERT_TRUE(screen.Click(kCashAddX, kCashAddY)) << screen.error();  // 添加, the list read first
  ASSERT_TRUE(Eventually([&] { return Stored(wire::LEDGER_CASH) == std::vector<std::string>{"10000.00"}; }));
  EXPECT_EQ(proxy.Requests(wire::REQ_OPENING_ADD), adds + 1);
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_take_back_stored_again").empty()) << screen.error();
  const int fills = proxy.Requests(wire::REQ_OPENING_LIST);
  ASSERT_TRUE(screen.Focus(cash) && screen.Key("Escape") && screen.WaitUntilGone("^现金子帐户初始数据$"))
      << screen.error();
  ASSERT_TRUE(Eventually([&] { return proxy.Requests(wire::REQ_OPENING_LIST) > fills; }));  // the assets again
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_take_back_platform").empty()) << screen.error();

  ASSERT_TRUE(screen.Click(115, kCapitalLineY, 2)) << screen.error();  // 【实收资本】
  const std::string capital = screen.FindWindow("^实收资本数据$");
  ASSERT_FALSE(capital.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Click(kCapitalX, kCapitalY) && screen.Key("ctrl+a") && screen.Type("20000000")) << screen.error();
  proxy.DropRequestsOf({wire::REQ_OPENING_ADD});
  const int sent = proxy.Requests(wire::REQ_OPENING_ADD);
  ASSERT_TRUE(screen.Key("Return")) << screen.error();  // 确定: the delete answered, the add lost
  ASSERT_TRUE(Eventually([&] { return proxy.Requests(wire::REQ_OPENING_ADD) > sent; }));
  proxy.Freeze(true);  // and the look for it unanswered
  const std::string unknown = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(unknown.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(Stored(wire::LEDGER_PAID_IN_CAPITAL).empty());  // the old figure gone, the new one not stored
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_capital_box").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(unknown) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Focus(capital) && screen.Key("Escape")) << screen.error();  // 取消
  const std::string asked = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(asked.empty()) << "取消 asked nothing: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_capital_leave_question").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(asked) && screen.Key("shift+Tab") && screen.Key("space")) << screen.error();  // 是
  ASSERT_TRUE(screen.WaitUntilGone("^实收资本数据$")) << screen.error();
  const std::string unread = screen.FindWindow("^提示$", std::chrono::seconds(30));  // the platform's refill
  ASSERT_FALSE(unread.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(unread) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_platform_not_read").empty()) << screen.error();

  answerAgain();
  ASSERT_TRUE(screen.Click(115, kCapitalLineY, 2)) << screen.error();
  const std::string again = screen.FindWindow("^实收资本数据$");
  ASSERT_FALSE(again.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Click(kCapitalX, kCapitalY) && screen.Key("ctrl+a") && screen.Type("20000000")) << screen.error();
  const int refills = proxy.Requests(wire::REQ_OPENING_LIST);
  ASSERT_TRUE(screen.Key("Return") && screen.WaitUntilGone("^实收资本数据$")) << screen.error();
  EXPECT_EQ(Stored(wire::LEDGER_PAID_IN_CAPITAL), std::vector<std::string>{"20000000.00"});
  ASSERT_TRUE(Eventually([&] { return proxy.Requests(wire::REQ_OPENING_LIST) >= refills + 3; }));  // the equity list
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_platform_read_again").empty()) << screen.error();

  // The typed capital refused after its old figure was deleted, and the old figure's put-back
  // lost in an outage: the refusal was said alone, as if the old figure were back. The box
  // says it may or may not be stored again (look at the screenshot); once the server answers,
  // 取消 finds it back and ends without a word.
  ASSERT_TRUE(screen.Click(115, kCapitalLineY, 2)) << screen.error();
  const std::string putBack = screen.FindWindow("^实收资本数据$");
  ASSERT_FALSE(putBack.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Click(kCapitalX, kCapitalY) && screen.Key("ctrl+a") && screen.Type("30000000")) << screen.error();
  proxy.RefuseNextOf(wire::REQ_OPENING_ADD);
  proxy.HoldAnswersOf({wire::REQ_OPENING_ADD});
  proxy.FreezeOnceHeld(true);
  ASSERT_TRUE(screen.Key("Return")) << screen.error();  // 确定
  const std::string refused = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(refused.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_capital_put_back_box").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(refused) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  answerAgain();
  ASSERT_TRUE(screen.Focus(putBack) && screen.Key("Escape") && screen.WaitUntilGone("^实收资本数据$"))
      << "取消 did not find the old figure back: " << screen.error();
  EXPECT_EQ(Stored(wire::LEDGER_PAID_IN_CAPITAL), std::vector<std::string>{"20000000.00"});
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);

  // A fixed asset taken back in an outage: 清空 emptied the editor without a word, and 退出 then
  // asked about figures no longer there. 清空 asks first (look at the screenshot), 否 keeping the
  // figures; once the server answers, 添加 stores the row once.
  ASSERT_TRUE(make->AddOpening({wire::LEDGER_FIXED_ASSET, ids.truck, ids.handler, 0, 0, "12000.00", 1, 0, "12000.00"}));
  ASSERT_TRUE(screen.Click(115, 278, 2)) << screen.error();  // 【固定资产】
  const std::string assets = screen.FindWindow("^固定资产明细帐户初始数据$");
  ASSERT_FALSE(assets.empty()) << screen.error() << program.Output();
  proxy.HoldAnswersOf({wire::REQ_OPENING_DELETE});
  proxy.FreezeOnceHeld(true);
  ASSERT_TRUE(screen.Click(300, 122, 2)) << screen.error();  // the truck's row
  const std::string takenBack = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(takenBack.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(takenBack) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Click(664, 530)) << screen.error();  // 清空
  const std::string clear = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(clear.empty()) << "清空 dropped the row in doubt without a word: " << screen.error();
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_clear_question").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(clear) && screen.Key("Escape") && screen.WaitUntilGone("^提示$")) << screen.error();  // 否
  EXPECT_FALSE(screen.Screenshot("ostrel_outage_clear_kept").empty()) << screen.error();
  answerAgain();
  ASSERT_TRUE(screen.Click(578, 530)) << screen.error();  // 添加, the list read first
  ASSERT_TRUE(Eventually([&] { return Stored(wire::LEDGER_FIXED_ASSET) == std::vector<std::string>{"12000.00"}; }));
  ASSERT_TRUE(screen.Focus(assets) && screen.Key("Escape") && screen.WaitUntilGone("^固定资产明细帐户初始数据$"))
      << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.Stop(), 0) << server.Output();
}

// The server refuses the password: exit code 1 and its text, no window.
TEST_F(OstrelProgramTest, ARefusedSignInEndsWithOneAndTheServersText) {
  const velk::testing::ProgramRun run = RunWithoutDisplay(Arguments(), "wrong\n");
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("密码不正确！"), std::string::npos) << run.err;
}

// A password among the arguments, or a port that is no number, is refused before anything
// is sent: exit code 2 and one line on standard error.
TEST_F(OstrelProgramTest, RefusedArgumentsEndWithTwo) {
  std::vector<std::string> literal = Arguments();
  literal[4] = "pw";
  for (const auto& args : {literal, Arguments("66a6")}) {
    const velk::testing::ProgramRun run = RunWithoutDisplay(args, "pw\n");
    EXPECT_EQ(run.exitStatus, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  const velk::testing::ProgramRun noPassword = RunWithoutDisplay(Arguments(), "");
  EXPECT_EQ(noPassword.exitStatus, 2) << noPassword.err;
}

}  // namespace
}  // namespace velk::opening
