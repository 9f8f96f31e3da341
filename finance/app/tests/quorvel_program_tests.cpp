// The built quorvel run for real against the built kestrune started as a process with
// established books: on a virtual X screen it is signed in by typing into its login and
// shows its frame; without a display, offscreen, it waits at its login.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "clientnet/account_requests.h"
#include "clientnet/finsheet_requests.h"
#include "clientnet/statement_requests.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/voucher_query_requests.h"
#include "platform/clock/test_time.h"
#include "platform/text/number.h"
#include "server/testing/child_process.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/screen_password_change.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/server_books.h"
#include "server/testing/temp_folder.h"
#include "server/testing/virtual_screen.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/statement_records.h"

#ifndef VELK_QUORVEL_BINARY
#error "CMake gives the path of quorvel"
#endif

namespace velk::finance {
namespace {

// Signs quorvel in by typing into its login as a user does (the filled-in login saved as
// `loginShot` when named); `frame` is then the frame's window, up with the login gone.
::testing::AssertionResult SignedIn(velk::testing::VirtualScreen& screen, velk::testing::ScreenProgram& program,
                                    std::string* frame, const std::string& loginShot = "") {
  if (::testing::AssertionResult in =
          velk::testing::SignInByTyping(screen, program, "^Quorvel平台登录$", velk::testing::kAdministrator,
                                        velk::testing::kAdministratorPassword, loginShot);
      !in)
    return in;
  *frame = screen.FindWindow("^Quorvel平台 - Quorvel$");
  if (frame->empty()) return ::testing::AssertionFailure() << "no frame: " << screen.error() << program.Output();
  if (!screen.WaitUntilGone("^Quorvel平台登录$")) return ::testing::AssertionFailure() << screen.error();
  return ::testing::AssertionSuccess();
}

// Polls a state of the program (what the answer holder saw) until it holds or the bound passes.
bool Eventually(const std::function<bool()>& holds, std::chrono::seconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return holds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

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
    ASSERT_TRUE(SignedIn(screen_, *program_, &frame_, "quorvel_login"));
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

// quorvel on a virtual screen against a kestrune process with established books (from
// `startDate` when given), its requests through an answer holder the test holds, refuses or
// freezes. A test makes the books it needs first, then starts the program (SignIn); the
// program ends and the server stops cleanly after it.
class QuorvelThroughProxyTest : public ::testing::Test {
 protected:
  explicit QuorvelThroughProxyTest(const std::string& startDate = "") : server(startDate) {}
  explicit QuorvelThroughProxyTest(const clock::DateTime& pinnedAt) : server(pinnedAt) {}
  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    ASSERT_TRUE(screen.ok()) << screen.error();
  }
  void TearDown() override {
    if (started != nullptr) {
      EXPECT_TRUE(started->Terminate().has_value()) << started->Output();
    }
    EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
  }
  // quorvel started with the settings a previous run left, its requests through the holder,
  // and signed in by typing: `started` is the program, `frame` as SignedIn leaves it.
  ::testing::AssertionResult SignIn() {
    velk::testing::WriteLastRunSettings(screen.workDir(), "Quorvel", server.process(), "", proxy.port());
    started = &screen.Start(VELK_QUORVEL_BINARY);
    if (!started->valid()) return ::testing::AssertionFailure() << started->Output();
    return SignedIn(screen, *started, &frame);
  }

  velk::testing::EstablishedProcess server;
  velk::testing::HoldingProxy proxy{server.process().requestPort()};
  velk::testing::VirtualScreen screen{1280, 800};
  velk::testing::ScreenProgram* started = nullptr;
  std::string frame;
};

// The same with the books established yesterday: room to advance the financial day to today.
class QuorvelYesterdayThroughProxyTest : public QuorvelThroughProxyTest {
 protected:
  QuorvelYesterdayThroughProxyTest() : QuorvelThroughProxyTest(velk::testing::SystemYesterday()) {}
};

// The same with the books established on 2026-12-31 by a kestrune process on a pinned clock,
// for a test that takes it across the year-end.
class QuorvelAtTheYearEndThroughProxyTest : public QuorvelThroughProxyTest {
 protected:
  QuorvelAtTheYearEndThroughProxyTest() : QuorvelThroughProxyTest(clock::At(2026, 12, 31, 9)) {}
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

// The stock a sale leaves and the cost it booked, as kestrune holds them: asked on a finance
// session of the test's own, never of the program under test.
class BooksOnServer {
 public:
  explicit BooksOnServer(const velk::testing::KestruneProcess& server)
      : session_(clientui::testing::SignInClient(server.requestPort(), velk::testing::kAdministrator,
                                                 velk::testing::kAdministratorPassword, '5')) {}

  // The stock ledger's latest line of the goods in the storage area (50583).
  clientnet::_FINSHEETLINE Stock(int area, int goods) {
    clientnet::_FINSHEETLINE line;
    line.CountDate = session_.finDate;
    line.LedgerId = wire::LEDGER_STOCK;
    line.SubId = area;
    line.InventoryId = goods;
    const clientnet::_NET_RESULT r = clientnet::RequestFinSheetLatest(session_.para, "CUR", &line);
    EXPECT_GE(r.status, 0) << r.message;
    return line;
  }

  // The number of the financial month's latest voucher (50541).
  int LatestVoucherSerial() {
    int serial = 0;
    EXPECT_GT(clientnet::RequestVoucherLastId(session_.para, "CUR", session_.finDate.substr(0, 7), &serial).status, 0);
    return serial;
  }

  // What the month's latest voucher booked as the cost of the goods it sold (50541, 50542).
  double CostOfLatestVoucher() { return SumOfLatestVoucher(wire::LEDGER_COST, velk::testing::kDebit); }

  // The sum of the month's latest voucher's lines on the ledger and side (50541, 50542).
  double SumOfLatestVoucher(int ledger, int side) {
    const std::string month = session_.finDate.substr(0, 7);
    const int serial = LatestVoucherSerial();
    char id[16];
    std::snprintf(id, sizeof id, "%s%s%06d", month.substr(0, 4).c_str(), month.substr(5, 2).c_str(), serial);
    std::vector<clientnet::_VOUCHERLINE> lines;
    const clientnet::_NET_RESULT r = clientnet::RequestVoucherQuery(session_.para, "CUR", id, &lines);
    EXPECT_GT(r.status, 0) << r.message;
    double sum = 0;
    for (const clientnet::_VOUCHERLINE& l : lines)
      if (l.LedgerId == ledger && l.ActionType == side) sum += l.SumofMoney;
    return sum;
  }

  // The balance sheet's 库存商品 (50591): every storage area's stock.
  double BalanceSheetStock() {
    std::vector<clientnet::_FINSHEETLINE> lines;
    const clientnet::_NET_RESULT r =
        clientnet::RequestBalanceSheet(session_.para, session_.finDate.substr(0, 4), session_.finDate, &lines);
    EXPECT_GE(r.status, 0) << r.message;
    double stock = 0;
    for (const clientnet::_FINSHEETLINE& l : lines)
      if (l.LedgerId == wire::LEDGER_STOCK) stock += l.CloseSum;
    return stock;
  }

 private:
  clientui::ClientSession session_;
};

// Where "记帐" of "制作记帐凭证" lies on a screen of 1280 x 800 (taken from the screenshots:
// without a window manager each dialog lies where the program puts it).
constexpr int kPostX = 902, kPostY = 591;

// Puts the oldest sale bill waiting, settled in cash, into "制作记帐凭证" (`vouchers`) as a
// bookkeeper does: "商品销售核算" from the dialog's menu, "导入单据" and a double-click on the
// first bill line (the dialog's screenshot), 现金收款 and 现金柜 chosen in their drop-downs by
// keyboard, "生成凭证", the cost's sub-number shown (the screenshot). The points are taken
// from the screenshots.
::testing::AssertionResult ComposeOldestSaleInCash(velk::testing::VirtualScreen& screen, const std::string& vouchers,
                                                   const std::string& screenshot) {
  auto failed = [&](const char* step) { return ::testing::AssertionFailure() << step << ": " << screen.error(); };
  if (!screen.Focus(vouchers) || !screen.Key(std::vector<std::string>{"alt+b", "2"})) return failed("the menu");
  if (screen.FindWindow("^制作商品销售业务记帐凭证$").empty()) return failed("the sale dialog");
  if (!screen.Click(260, 555) || screen.FindWindow("^选择单据$").empty()) return failed("导入单据");
  if (!screen.Click(300, 109, 2) || !screen.WaitUntilGone("^选择单据$")) return failed("the bill's line");
  if (screen.Screenshot(screenshot + "_dialog").empty()) return failed("the imported bill");
  if (!screen.Click(865, 491) || !screen.Key(std::vector<std::string>{"Down", "Return"})) return failed("现金收款");
  if (!screen.Click(865, 523) || !screen.Key(std::vector<std::string>{"Down", "Return"})) return failed("现金柜");
  if (!screen.Click(892, 555) || !screen.WaitUntilGone("^制作商品销售业务记帐凭证$")) return failed("生成凭证");
  if (!screen.Click(355, 260) || screen.Screenshot(screenshot).empty()) return failed("凭证分号-2");
  return ::testing::AssertionSuccess();
}

// The same, then "记帐" and its box answered.
::testing::AssertionResult PostOldestSaleInCash(velk::testing::VirtualScreen& screen, const std::string& vouchers,
                                                const std::string& screenshot) {
  auto failed = [&](const char* step) { return ::testing::AssertionFailure() << step << ": " << screen.error(); };
  if (const ::testing::AssertionResult composed = ComposeOldestSaleInCash(screen, vouchers, screenshot); !composed)
    return composed;
  if (!screen.Click(kPostX, kPostY)) return failed("记帐");
  const std::string posted = screen.FindWindow("^完成$");
  if (posted.empty() || !screen.Focus(posted) || !screen.Key("Return") || !screen.WaitUntilGone("^完成$"))
    return failed("the posted box");
  return ::testing::AssertionSuccess();
}

// 150 pieces worth 22,000.00 (100 at 150.00, 50 at 140.00), the moving average 146.666...
// shown as 146.67: quorvel booked the sale of 30 at 30 x 146.67 = 4,400.10 and the sale of
// the remaining 120 at 17,600.40 against the 17,599.90 left, and the ledger ended at no
// pieces worth -0.50 (the balance sheet's stock 0.50 short). The built program posting
// through its dialog: each sale costs its share of the stock's value, 4,400.00 and then the
// 17,600.00 left, and the stock ends at no pieces worth nothing (look at the screenshots'
// cost lines, and at the dialogs' cost columns: the amount each sale books).
TEST_F(QuorvelProgramTest, SellingTheLastPiecesThroughTheSaleDialogLeavesNoValueInStock) {
  const velk::testing::StandardBooks& b = server_.books();
  velk::testing::BooksBuilder& make = server_.make();
  using velk::testing::BillLine;
  using velk::testing::WireLine;
  const int goods = make.AddGoods("阀门", "DN50", "个");
  // Bought in and booked on the supplier's account, as the purchase dialog would have.
  for (auto [quantity, money] : {std::pair{100, 15000.00}, std::pair{50, 7000.00}}) {
    ASSERT_FALSE(
        make.MakeAndVerifyBill({.type = wire::BT_PURCHASE,
                                .relation = b.supplier,
                                .handler = b.handler,
                                .paymentMode = wire::PAY_ON_ACCOUNT,
                                .rows = {BillLine(wire::ACT_IN, b.area1, goods, quantity, text::FormatMoney(money))}},
                               b.keeper)
            .empty());
    ASSERT_FALSE(
        make.PostVoucher({WireLine(velk::testing::kDebit, wire::LEDGER_STOCK, b.area1, money,
                                   {.goods = goods, .amount = quantity}),
                          WireLine(velk::testing::kCredit, wire::LEDGER_PAYABLE, 0, money, {.relation = b.supplier})})
            .empty());
  }
  for (auto [quantity, money] : {std::pair{30, "4800.00"}, std::pair{120, "19200.00"}}) {
    ASSERT_FALSE(make.MakeAndVerifyBill({.type = wire::BT_SALES,
                                         .relation = b.relation,
                                         .handler = b.handler,
                                         .paymentMode = wire::PAY_CASH,
                                         .rows = {BillLine(wire::ACT_OUT, b.area1, goods, quantity, money)}},
                                        b.keeper)
                     .empty());
  }
  BooksOnServer books(server_.process());
  const double stockBefore = books.BalanceSheetStock();

  ASSERT_TRUE(screen_.Focus(frame_) && screen_.Key(std::vector<std::string>{"alt+a", "v"})) << screen_.error();
  const std::string vouchers = screen_.FindWindow("^制作记帐凭证$");
  ASSERT_FALSE(vouchers.empty()) << screen_.error() << program_->Output();
  struct Left {
    std::int64_t quantity;
    double value, cost;
  };
  for (const Left& left : {Left{120, 17600.00, 4400.00}, Left{0, 0.00, 17600.00}}) {
    SCOPED_TRACE(left.quantity);
    ASSERT_TRUE(PostOldestSaleInCash(screen_, vouchers, "quorvel_sale_cost_leaving_" + std::to_string(left.quantity)))
        << program_->Output();
    const clientnet::_FINSHEETLINE stock = books.Stock(b.area1, goods);
    EXPECT_EQ(stock.CloseAmount, left.quantity);
    EXPECT_EQ(text::FormatMoney(stock.CloseSum), text::FormatMoney(left.value));
    EXPECT_EQ(text::FormatMoney(books.CostOfLatestVoucher()), text::FormatMoney(left.cost));
  }
  // The goods leave the sheet's stock as they came, to the cent.
  EXPECT_EQ(text::FormatMoney(books.BalanceSheetStock()), text::FormatMoney(stockBefore - 22000.00));
  ASSERT_TRUE(screen_.Focus(vouchers) && screen_.Key("Escape")) << screen_.error();
  ASSERT_TRUE(screen_.WaitUntilGone("^制作记帐凭证$")) << screen_.error();
}

// The goods voucher dialogs' cost editor opened on the unit cost rounded to the cent, and
// Enter on it unchanged booked the quantity times that figure: 3 pieces gained, costed 440.00,
// showed 146.67 and became 440.01. The built program as a bookkeeper uses it: "商品损益核算",
// the bill imported, 440 typed as the cost amount; the unit cost cell (146.67, the cost over
// the quantity rounded to the cent) clicked and Enter, the amount cell clicked and Enter (the
// screenshot: 440.00 beside 146.67); the voucher posted books 440.00. The points are taken
// from the screenshots.
TEST_F(QuorvelProgramTest, ACostCellConfirmedUnchangedBooksTheCostTyped) {
  const velk::testing::StandardBooks& b = server_.books();
  ASSERT_FALSE(server_.make()
                   .MakeAndVerifyBill({.type = wire::BT_PROFITLOSS,
                                       .handler = b.handler,
                                       .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods3, 3)}},
                                      b.keeper)
                   .empty());
  ASSERT_TRUE(screen_.Focus(frame_) && screen_.Key(std::vector<std::string>{"alt+a", "v"})) << screen_.error();
  const std::string vouchers = screen_.FindWindow("^制作记帐凭证$");
  ASSERT_FALSE(vouchers.empty()) << screen_.error() << program_->Output();
  ASSERT_TRUE(screen_.Focus(vouchers) && screen_.Key(std::vector<std::string>{"alt+b", "4"})) << screen_.error();
  ASSERT_FALSE(screen_.FindWindow("^制作商品损益记帐凭证$").empty()) << screen_.error() << program_->Output();
  ASSERT_TRUE(screen_.Click(290, 511)) << screen_.error();  // 导入单据
  ASSERT_FALSE(screen_.FindWindow("^选择单据$").empty()) << screen_.error();
  ASSERT_TRUE(screen_.Click(300, 109, 2) && screen_.WaitUntilGone("^选择单据$")) << screen_.error();
  ASSERT_TRUE(screen_.Click(855, 270) && screen_.Type("440") && screen_.Key("Return")) << screen_.error();  // 成本金额
  ASSERT_TRUE(screen_.Click(785, 270) && screen_.Key("Return")) << screen_.error();  // 成本单价, left as it opened
  ASSERT_TRUE(screen_.Click(855, 270) && screen_.Key("Return")) << screen_.error();  // 成本金额, left as it opened
  EXPECT_FALSE(screen_.Screenshot("quorvel_goods_cost_left_as_it_opened").empty()) << screen_.error();
  ASSERT_TRUE(screen_.Click(862, 511) && screen_.WaitUntilGone("^制作商品损益记帐凭证$"))
      << screen_.error();                                         // 生成凭证
  ASSERT_TRUE(screen_.Click(kPostX, kPostY)) << screen_.error();  // 记帐
  const std::string posted = screen_.FindWindow("^完成$");
  ASSERT_FALSE(posted.empty()) << screen_.error() << program_->Output();
  ASSERT_TRUE(screen_.Focus(posted) && screen_.Key("Return") && screen_.WaitUntilGone("^完成$")) << screen_.error();
  BooksOnServer books(server_.process());
  EXPECT_EQ(books.LatestVoucherSerial(), 1);  // the month's first
  EXPECT_EQ(text::FormatMoney(books.SumOfLatestVoucher(wire::LEDGER_STOCK, velk::testing::kDebit)), "440.00");
  ASSERT_TRUE(screen_.Focus(vouchers) && screen_.Key("Escape")) << screen_.error();
  ASSERT_TRUE(screen_.WaitUntilGone("^制作记帐凭证$")) << screen_.error();
}

// The "提示" box that comes once the one open now has closed.
std::string NextBox(velk::testing::VirtualScreen& screen) {
  if (!screen.WaitUntilGone("^提示$")) return {};
  return screen.FindWindow("^提示$", std::chrono::seconds(30));
}

// The voucher query once it has come, its screenshot taken, closed by Escape.
::testing::AssertionResult QueryShownAndClosed(velk::testing::VirtualScreen& screen, const std::string& screenshot) {
  const std::string query = screen.FindWindow("^凭证查询及冲正$", std::chrono::seconds(30));
  if (query.empty()) return ::testing::AssertionFailure() << "no query: " << screen.error();
  EXPECT_FALSE(screen.Screenshot(screenshot).empty()) << screen.error();
  if (!screen.Focus(query) || !screen.Key("Escape") || !screen.WaitUntilGone("^凭证查询及冲正$"))
    return ::testing::AssertionFailure() << "the query stayed: " << screen.error();
  return ::testing::AssertionSuccess();
}

// "记帐" pressed again and the "提示" box it brings (empty when none came).
std::string PostAgainBox(velk::testing::VirtualScreen& screen) {
  if (!screen.Click(kPostX, kPostY)) return {};
  return screen.FindWindow("^提示$", std::chrono::seconds(30));
}

using QuorvelLostPostingTest = QuorvelThroughProxyTest;

// After a posting whose answer was lost, the box's "是" showed the voucher query and, back in
// "制作记帐凭证", "记帐" posted an identical second voucher without a question; a query that
// found the server silent opened empty without a word, and "记帐" then posted the copy; once
// it said so, it still opened empty, as if the books held no such voucher. The program as
// users run it, its requests through the answer holder: a sale posted with its answer held;
// "是" while the server is silent: the query says so and does not open, and "记帐" asks the
// lost answer's question again; "是" with the server back: the query shows
// the voucher, and "记帐" asks before posting it again; "否" sends nothing, and the books hold
// the sale once (look at the screenshots).
TEST_F(QuorvelLostPostingTest, APostingWhoseAnswerWasLostIsNotPostedAgainWithoutAQuestion) {
  const velk::testing::StandardBooks& b = server.books();
  velk::testing::BooksBuilder& make = server.make();
  using velk::testing::BillLine;
  const int goods = make.AddGoods("阀门", "DN50", "个");
  ASSERT_FALSE(make.MakeAndVerifyBill({.type = wire::BT_PURCHASE,
                                       .relation = b.supplier,
                                       .handler = b.handler,
                                       .paymentMode = wire::PAY_ON_ACCOUNT,
                                       .rows = {BillLine(wire::ACT_IN, b.area1, goods, 10, "1500.00")}},
                                      b.keeper)
                   .empty());
  using velk::testing::WireLine;
  ASSERT_FALSE(
      make.PostVoucher(
              {WireLine(velk::testing::kDebit, wire::LEDGER_STOCK, b.area1, 1500.00, {.goods = goods, .amount = 10}),
               WireLine(velk::testing::kCredit, wire::LEDGER_PAYABLE, 0, 1500.00, {.relation = b.supplier})})
          .empty());
  ASSERT_FALSE(make.MakeAndVerifyBill({.type = wire::BT_SALES,
                                       .relation = b.relation,
                                       .handler = b.handler,
                                       .paymentMode = wire::PAY_CASH,
                                       .rows = {BillLine(wire::ACT_OUT, b.area1, goods, 4, "800.00")}},
                                      b.keeper)
                   .empty());
  BooksOnServer books(server.process());
  const int serialBefore = books.LatestVoucherSerial();

  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;
  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+a", "v"})) << screen.error();
  const std::string vouchers = screen.FindWindow("^制作记帐凭证$");
  ASSERT_FALSE(vouchers.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(ComposeOldestSaleInCash(screen, vouchers, "quorvel_lost_posting_voucher")) << program.Output();

  proxy.HoldAnswersOf({wire::REQ_VOUCHER_SAVE});
  ASSERT_TRUE(screen.Click(kPostX, kPostY)) << screen.error();
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(lost.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_lost_posting_question").empty()) << screen.error();
  proxy.HoldAnswersOf({});
  EXPECT_EQ(proxy.HeldAnswers(), 1);  // the voucher was posted

  proxy.Freeze(true);
  ASSERT_TRUE(screen.Focus(lost) && screen.Key("Return")) << screen.error();  // 是: the query, on a silent server
  const std::string failed = NextBox(screen);
  ASSERT_FALSE(failed.empty()) << "the failed query said nothing: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_lost_posting_query_failed").empty()) << screen.error();
  proxy.Freeze(false);
  ASSERT_TRUE(screen.Focus(failed) && screen.Key("Return")) << screen.error();

  // A query left open would hold the click on "记帐" and no box would come.
  const std::string inDoubt = PostAgainBox(screen);  // still in doubt
  ASSERT_FALSE(inDoubt.empty()) << "the voucher was posted again without a word, or the failed query opened: "
                                << proxy.Requests(wire::REQ_VOUCHER_SAVE) << " postings; " << screen.error();
  EXPECT_EQ(screen.CountWindows("^凭证查询及冲正$"), 0);
  EXPECT_FALSE(screen.Screenshot("quorvel_lost_posting_still_in_doubt").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(inDoubt) && screen.Key("Return")) << screen.error();  // 是: the query, answered
  ASSERT_TRUE(QueryShownAndClosed(screen, "quorvel_lost_posting_query_shown")) << program.Output();

  const std::string again = PostAgainBox(screen);
  ASSERT_FALSE(again.empty()) << "the voucher was posted again without a word: "
                              << proxy.Requests(wire::REQ_VOUCHER_SAVE) << " postings; " << screen.error();
  EXPECT_FALSE(screen.Screenshot("quorvel_lost_posting_post_again").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(again) && screen.Key("Escape")) << screen.error();  // 否
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.FindWindow("^制作记帐凭证$", std::chrono::milliseconds(200)).empty());  // the voucher kept
  EXPECT_EQ(proxy.Requests(wire::REQ_VOUCHER_SAVE), 1);
  EXPECT_EQ(books.LatestVoucherSerial(), serialBefore + 1);

  // "退出" closed the window and its voucher without a word, the posting still unsure to the
  // user: it asks first (look at the screenshot), and Cancel keeps the voucher.
  ASSERT_TRUE(screen.Focus(vouchers) && screen.Key("Escape")) << screen.error();
  const std::string leave = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(leave.empty()) << "the voucher in doubt was closed without a word: " << screen.error();
  EXPECT_FALSE(screen.Screenshot("quorvel_lost_posting_exit_question").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(leave) && screen.Key("Escape") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.FindWindow("^制作记帐凭证$", std::chrono::milliseconds(200)).empty());  // the voucher kept
}

using QuorvelRenewalTest = QuorvelYesterdayThroughProxyTest;

// On 998 the renewal's request got no answer (the request port stalled for 10 s while the
// notification channel stayed up): quorvel kept its old session stamp, and once the server
// answered again every request was refused "时间戳已过期，请重新登录！" until it was restarted.
// The program as users run it, its requests through the answer holder: after the stall the
// balance sheet opens without a box (the renewal is made again before its query), and the
// frame's bar shows the new financial day (look at the screenshot).
TEST_F(QuorvelRenewalTest, ARenewalLostToAStalledServerIsMadeAgainBeforeTheNextRequest) {
  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;

  proxy.Freeze(true);
  const int connections = proxy.Connections();
  const clientnet::_NET_RESULT r = clientui::testing::AdvanceFinancialDay(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(r.status, 0) << r.message;
  // the renewal waits on the stalled port; the server answers again from now on
  ASSERT_TRUE(Eventually([&] { return proxy.Connections() > connections; }, std::chrono::seconds(10)))
      << "no renewal came";
  proxy.Freeze(false);

  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+s", "f"})) << screen.error();
  const std::string sheet = screen.FindWindow("^查询资产负债表$", std::chrono::seconds(30));
  ASSERT_FALSE(sheet.empty()) << screen.error() << program.Output();
  EXPECT_TRUE(screen.FindWindow("^提示$", std::chrono::seconds(3)).empty()) << "a box came: " << program.Output();
  ASSERT_FALSE(screen.Screenshot("quorvel_after_a_stalled_renewal").empty()) << screen.error();
}

using QuorvelLostNextDayTest = QuorvelYesterdayThroughProxyTest;

// "下一财务日" in an outage: the answer lost, and the sign-in after it hanging too. The server
// had moved to the next day while the bar stayed on the old one; once the server answered,
// one press renewed the session and sent a second 99998 at once, and the day moved twice
// without a word. The program as users run it, its requests through the answer holder: the
// box says the day may or may not have moved (look at the screenshot); once the server
// answers, the next press asks the server's day first, says the move was made and shows the
// day (look at the screenshots), sending no second 99998: the server moved one day.
TEST_F(QuorvelLostNextDayTest, ANextDayLostInAnOutageIsLookedAtBeforeAnyOtherMove) {
  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;
  const auto serverDay = [&] {
    return clientui::testing::SignInClient(server.process().requestPort(), velk::testing::kAdministrator,
                                           velk::testing::kAdministratorPassword, '5')
        .finDate;
  };
  const std::string yesterday = velk::testing::SystemYesterday();
  const std::string today = velk::testing::SystemToday();
  ASSERT_EQ(serverDay(), yesterday);

  proxy.HoldAnswersOf({wire::REQ_NEXT_FIN_DAY});
  proxy.FreezeOnceHeld(true);
  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+a", "n"})) << screen.error();
  // the move's time-out, then the look's
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(60));
  ASSERT_FALSE(lost.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_next_day_lost_in_an_outage").empty()) << screen.error();
  EXPECT_EQ(proxy.HeldAnswers(), 1);
  EXPECT_EQ(serverDay(), today);  // the server moved the day
  ASSERT_TRUE(screen.Focus(lost) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$", std::chrono::seconds(30))) << screen.error();

  proxy.HoldAnswersOf({});
  proxy.FreezeOnceHeld(false);
  proxy.Freeze(false);
  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+a", "n"})) << screen.error();
  const std::string found = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(found.empty()) << "the press said nothing: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_next_day_found_after_the_outage").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(found) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("quorvel_next_day_shown_after_the_outage").empty()) << screen.error();
  EXPECT_EQ(proxy.Requests(wire::REQ_NEXT_FIN_DAY), 1);
  EXPECT_EQ(serverDay(), today);
}

using QuorvelLostPasswordChangeTest = QuorvelThroughProxyTest;

// A password change whose answer was lost left quorvel signing with the old password while the
// server held the new one: the box said the time-out, and every later request was refused
// "密码不正确！" until the program was restarted. The program as users run it, its requests
// through the answer holder: the change's answer held, it asks the server with the new
// password, says it is changed (look at the screenshot) and closes its dialog, and the balance
// sheet then opens without a box.
TEST_F(QuorvelLostPasswordChangeTest, APasswordChangeWhoseAnswerWasLostLeavesTheProgramSigningWithTheNewOne) {
  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;

  std::string change;
  ASSERT_NO_FATAL_FAILURE(velk::testing::TypePasswordChange(
      screen, program, {frame, {"alt+h", "p"}, "^修改当前用户密码$", "^提示$"}, "Xin2027", &change));
  proxy.HoldAnswersOf({wire::REQ_CHANGE_PASSWORD});
  const int checksBefore = proxy.Requests(wire::REQ_YEAR_LIST);
  ASSERT_TRUE(screen.Key("Return")) << screen.error();
  const std::string said = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(said.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_lost_password_change").empty()) << screen.error();
  proxy.HoldAnswersOf({});
  EXPECT_EQ(proxy.HeldAnswers(), 1);                                 // the server stored the new password
  EXPECT_EQ(proxy.Requests(wire::REQ_YEAR_LIST), checksBefore + 1);  // asked with the new one
  ASSERT_TRUE(screen.Focus(said) && screen.Key("Return")) << screen.error();
  // The dialog closes only once the change is taken as made; a failure keeps it open.
  ASSERT_TRUE(screen.WaitUntilGone("^修改当前用户密码$")) << "the change was taken as failed: " << screen.error();

  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+s", "f"})) << screen.error();
  // The sheet asks before it shows: a refusal's box would stand in its way.
  const std::string sheet = screen.FindWindow("^查询资产负债表$", std::chrono::seconds(30));
  ASSERT_FALSE(sheet.empty()) << "the next request was refused: " << screen.error() << program.Output();
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_EQ(proxy.Requests(wire::REQ_BALANCE_SHEET), 1);
  EXPECT_FALSE(screen.Screenshot("quorvel_after_a_lost_password_change").empty()) << screen.error();
}

// The same change with the server silent after its lost answer: the look with the new
// password got no answer either, the box said only the time-out, and every later request was
// refused "密码不正确！". The program as users run it: the box says the new password may or may
// not be stored (the first screenshot); once the server answers again, the balance sheet's
// query is refused the old password, sent again with the new one, and the program says that the
// new password holds (the second).
TEST_F(QuorvelLostPasswordChangeTest, APasswordChangeLostInAnOutageIsFoundOutOnceTheServerAnswers) {
  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;

  const velk::testing::PasswordDialog passwordDialog{frame, {"alt+h", "p"}, "^修改当前用户密码$", "^提示$"};
  std::string change;
  ASSERT_NO_FATAL_FAILURE(velk::testing::TypePasswordChange(screen, program, passwordDialog, "Xin2027", &change));
  ASSERT_NO_FATAL_FAILURE(velk::testing::ConfirmPasswordChangeInAnOutage(screen, program, proxy, passwordDialog, change,
                                                                         "quorvel_password_change_in_an_outage"));

  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+s", "f"})) << screen.error();
  const std::string sheet = screen.FindWindow("^查询资产负债表$", std::chrono::seconds(30));
  ASSERT_FALSE(sheet.empty()) << "the next request was refused: " << screen.error() << program.Output();
  const std::string holds = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(holds.empty()) << "the program said nothing: " << screen.error() << program.Output();
  EXPECT_EQ(proxy.Requests(wire::REQ_BALANCE_SHEET), 2);  // refused the old password, then sent with the new
  EXPECT_FALSE(screen.Screenshot("quorvel_new_password_found_to_hold").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(holds) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
}

// The password changed in another program of the same user: every click of quorvel was
// refused "密码不正确！", a box each, with no way on but a restart. The program as users run it:
// the balance sheet's query, refused, asks for the password the server holds now (look at the
// screenshot); given, the query is sent again with it and the sheet opens without a box.
TEST_F(QuorvelLostPasswordChangeTest, APasswordChangedInAnotherProgramIsAskedForOnceAndTheWorkGoesOn) {
  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;
  clientui::ClientSession other = clientui::testing::SignInClient(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '2');
  ASSERT_GE(clientnet::RequestChangePassword(other.para, "Xin2027").status, 0);

  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+s", "f"})) << screen.error();
  const std::string asked = screen.FindWindow("^密码不正确$", std::chrono::seconds(30));
  ASSERT_FALSE(asked.empty()) << "the refusal asked for nothing: " << screen.error() << program.Output();
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  ASSERT_TRUE(screen.Focus(asked) && screen.Type("Xin2027")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("quorvel_password_changed_elsewhere").empty()) << screen.error();
  ASSERT_TRUE(screen.Key("Return") && screen.WaitUntilGone("^密码不正确$")) << screen.error();
  const std::string sheet = screen.FindWindow("^查询资产负债表$", std::chrono::seconds(30));
  ASSERT_FALSE(sheet.empty()) << "the query did not go on: " << screen.error() << program.Output();
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_EQ(proxy.Requests(wire::REQ_BALANCE_SHEET), 2);  // refused, then sent with the password given
  EXPECT_FALSE(screen.Screenshot("quorvel_after_the_password_given").empty()) << screen.error();
}

using QuorvelRegisterTest = QuorvelThroughProxyTest;

// A fixed asset's 单个残值 saved in an outage: the register's list was emptied without a word
// under "所有企业成员", reading as an owner without fixed assets, and stayed so after the server
// answered until the scope was chosen again. The program as users run it: the list not read
// again is marked so before the box (look at the screenshots), and once the server answers a
// request again (another program's voucher brings a notice, whose refresh asks) it is read
// again, showing what the server stored.
TEST_F(QuorvelRegisterTest, ACellSavedInAnOutageMarksTheListUnreadAndReadsItAgainOnceTheServerAnswers) {
  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;
  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+a", "a"})) << screen.error();
  const std::string assets = screen.FindWindow("^固定资产管理$");
  ASSERT_FALSE(assets.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(assets) && screen.Key("alt+Down")) << screen.error();
  const std::string popup = screen.FindWindow("^请选择需要查询的固定资产管理归属范围$");
  ASSERT_FALSE(popup.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Click(525, 160) && screen.Click(670, 479)) << screen.error();  // 企业成员目录, 确定
  ASSERT_TRUE(screen.WaitUntilGone("^请选择需要查询的固定资产管理归属范围$")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("quorvel_register_listed").empty()) << screen.error();

  ASSERT_TRUE(screen.Click(855, 230) && screen.Key("ctrl+a") && screen.Type("300")) << screen.error();  // 单个残值
  proxy.HoldAnswersOf({wire::REQ_ASSET_UPDATE});
  proxy.FreezeOnceHeld(true);
  ASSERT_TRUE(screen.Key("Return")) << screen.error();
  const std::string box = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(box.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_register_outage_box").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(box) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("quorvel_register_unread").empty()) << screen.error();
  proxy.HoldAnswersOf({});
  proxy.FreezeOnceHeld(false);
  proxy.Freeze(false);

  const int lists = proxy.Requests(wire::REQ_ASSET_LIST);
  const velk::testing::StandardBooks& b = server.books();
  velk::testing::BooksBuilder& make = server.make();
  using velk::testing::BillLine;
  const int goods = make.AddGoods("阀门", "DN50", "个");
  ASSERT_FALSE(make.MakeBill({.type = wire::BT_PURCHASE,
                              .relation = b.supplier,
                              .handler = b.handler,
                              .paymentMode = wire::PAY_ON_ACCOUNT,
                              .rows = {BillLine(wire::ACT_IN, b.area1, goods, 10, "1500.00")}})
                   .empty());  // tessaro's bill: its notice reaches quorvel
  ASSERT_TRUE(Eventually([&] { return proxy.Requests(wire::REQ_ASSET_LIST) > lists; }, std::chrono::seconds(30)))
      << "the list was not read again";
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_FALSE(screen.Screenshot("quorvel_register_read_again").empty()) << screen.error();
}

using QuorvelQueryFailureTest = QuorvelThroughProxyTest;

// The balance sheet opened empty once the box of its failed query was answered, the server
// silent or refusing it: a sheet without a figure read as books that hold nothing. The
// program as users run it, its requests through the answer holder: "资产负债表" from the menu
// brings the failure's box and, once it is answered, no sheet; then, the server answering,
// the sheet with its figures (look at the screenshots).
TEST_F(QuorvelQueryFailureTest, ABalanceSheetThatCouldNotBeReadDoesNotOpen) {
  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;
  const auto openSheet = [&] { return screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+s", "f"}); };
  struct Failure {
    const char* screenshot;
    std::function<void()> arm;
  };
  const Failure failures[] = {
      {"quorvel_balance_sheet_server_silent", [&] { proxy.Freeze(true); }},
      {"quorvel_balance_sheet_refused", [&] { proxy.RefuseRequestsOf({wire::REQ_BALANCE_SHEET}); }},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.screenshot);
    const int connections = proxy.Connections();
    f.arm();
    ASSERT_TRUE(openSheet()) << screen.error();
    const std::string box = screen.FindWindow("^提示$", std::chrono::seconds(30));
    ASSERT_FALSE(box.empty()) << "the failure was not said: " << screen.error() << program.Output();
    EXPECT_FALSE(screen.Screenshot(f.screenshot).empty()) << screen.error();
    proxy.Freeze(false);
    proxy.RefuseRequestsOf({});
    ASSERT_TRUE(screen.Focus(box) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
    EXPECT_TRUE(screen.FindWindow("^查询资产负债表$", std::chrono::seconds(2)).empty())
        << "the sheet opened after its query failed";
    EXPECT_EQ(proxy.Connections(), connections + 1) << "one request for one press";
    const std::string opened = screen.FindWindow("^查询资产负债表$", std::chrono::milliseconds(100));
    if (!opened.empty()) {
      ASSERT_TRUE(screen.Focus(opened) && screen.Key("Escape")) << screen.error();
    }
  }
  ASSERT_TRUE(openSheet()) << screen.error();
  const std::string sheet = screen.FindWindow("^查询资产负债表$", std::chrono::seconds(30));
  ASSERT_FALSE(sheet.empty()) << screen.error() << program.Output();
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_FALSE(screen.Screenshot("quorvel_balance_sheet_answered").empty()) << screen.error();
}

using QuorvelTypedDateTest = QuorvelAtTheYearEndThroughProxyTest;

// 2026-12-31 typed over the selected report date of "查询资产负债表" on 2027-01-01 became
// 2027-12-31, and the sheet showed 2027's figures. The program as users run it, against a
// server taken across the year-end on a pinned clock: Ctrl+A, 2026-12-31 and Enter ask the
// closed year's sheet of that day, once, and the sheet shows it (look at the screenshots: 现金
// 12000.00 on the new year's first day, 10000.00 on the day typed).
TEST_F(QuorvelTypedDateTest, ADateTypedOverTheSelectedReportDateIsTheDayTheSheetShows) {
  velk::testing::KestruneProcess& kestrune = server.process();
  ASSERT_EQ(kestrune.Stop(), 0) << kestrune.Output();
  kestrune.PinClock(clock::At(2027, 1, 1, 9));
  ASSERT_TRUE(kestrune.Start()) << kestrune.lastError() << kestrune.Output();
  const clientnet::_NET_RESULT yearEnd = clientui::testing::AdvanceFinancialDay(
      kestrune.requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(yearEnd.status, 0) << yearEnd.message;
  velk::testing::ServerSession accountant =
      kestrune.Session(velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '5');
  ASSERT_EQ(accountant.Login(), 1) << accountant.lastMessage();
  const velk::testing::StandardBooks& b = server.books();
  using velk::testing::WireLine;
  ASSERT_FALSE(velk::testing::BooksBuilder(accountant)
                   .PostVoucher({WireLine(velk::testing::kDebit, wire::LEDGER_CASH, b.cash, 2000.00),
                                 WireLine(velk::testing::kCredit, wire::LEDGER_BANK, b.bank, 2000.00)})
                   .empty());

  ASSERT_TRUE(SignIn());
  velk::testing::ScreenProgram& program = *started;
  ASSERT_TRUE(screen.Focus(frame) && screen.Key(std::vector<std::string>{"alt+s", "f"})) << screen.error();
  const std::string sheet = screen.FindWindow("^查询资产负债表$", std::chrono::seconds(30));
  ASSERT_FALSE(sheet.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("quorvel_balance_sheet_new_year").empty()) << screen.error();
  const std::size_t asked = proxy.Bodies(wire::REQ_BALANCE_SHEET).size();

  ASSERT_TRUE(screen.Focus(sheet) && screen.Key("ctrl+a") && screen.Type("2026-12-31") && screen.Key("Return"))
      << screen.error();
  ASSERT_TRUE(
      Eventually([&] { return proxy.Bodies(wire::REQ_BALANCE_SHEET).size() > asked; }, std::chrono::seconds(30)))
      << "the typed date asked nothing";
  std::this_thread::sleep_for(std::chrono::seconds(1));  // a second query would come meanwhile
  const std::vector<std::string> bodies = proxy.Bodies(wire::REQ_BALANCE_SHEET);
  EXPECT_EQ(bodies.size(), asked + 1) << "one query for one typed date";
  using Body = wire::_BALANCE_SHEET_BODY;
  ASSERT_EQ(bodies.back().size(), sizeof(Body));
  EXPECT_STREQ(bodies.back().c_str() + offsetof(Body, Date), "2026-12-31");
  EXPECT_STREQ(bodies.back().c_str() + offsetof(Body, Year), "2026");
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_TRUE(screen.WaitForTitle(sheet, "查询资产负债表")) << "the sheet closed on Enter";
  EXPECT_FALSE(screen.Screenshot("quorvel_balance_sheet_typed_date").empty()) << screen.error();
}

// True once the program has loaded the offscreen platform and its one thread sleeps in an
// event loop (poll): up to its login it has none but the login's; false when it ended first
// or 30 s passed.
bool WaitsOffscreenForEvents(velk::testing::ChildProcess& program) {
  const std::string proc = "/proc/" + std::to_string(program.pid());
  const auto holds = [&] {
    std::ifstream wchan(proc + "/wchan");
    std::string waitsIn;
    std::getline(wchan, waitsIn);
    if (waitsIn.find("poll") == std::string::npos) return false;
    std::ifstream maps(proc + "/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find("libqoffscreen") != std::string::npos) return true;
    return false;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (program.Running() && !holds()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return program.Running();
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
  // The login stays open as long as nobody answers it.
  EXPECT_TRUE(WaitsOffscreenForEvents(program)) << "it ended or never came to its login";
  EXPECT_TRUE(program.Running());
  EXPECT_FALSE(std::ifstream(dir + "/velk.ini").good());
  EXPECT_TRUE(program.Terminate(std::chrono::seconds(10)).has_value());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velk::finance
