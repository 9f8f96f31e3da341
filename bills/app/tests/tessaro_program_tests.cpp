// The built tessaro run for real against the built kestrune run as a process with the
// standard books: on a virtual X screen, with a velk.ini that names the server and the user
// as the last login left it, the user types the password and the sheet comes up under its
// title.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "clientnet/bill_requests.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "platform/ui/cell_text.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/screen_password_change.h"
#include "server/testing/screen_sign_in.h"
#include "server/testing/virtual_screen.h"
#include "wire/codes.h"
#include "wire/requests.h"

#ifndef VELK_TESSARO_BINARY
#error "CMake gives the path of tessaro"
#endif

namespace velk::bills {
namespace {

// The page the last run left active: 已核单据.
constexpr int kVerifiedPage = 9;

// Tessaro started on `screen` as the last run left it (on `activePage` when one is given), its
// requests to `requestPort` (0: the server's own): the administrator signs in by typing and its
// sheet shows.
void SignInTo(velk::testing::VirtualScreen& screen, velk::testing::EstablishedProcess& server,
              std::uint16_t requestPort, std::optional<int> activePage, velk::testing::ScreenProgram** signedIn) {
  velk::testing::WriteLastRunSettings(screen.workDir(), "Tessaro", server.process(), velk::testing::kAdministrator,
                                      requestPort);
  if (activePage) std::ofstream(screen.workDir() + "/velk.ini", std::ios::app) << "ActivePage=" << *activePage << "\n";
  velk::testing::ScreenProgram& program = screen.Start(VELK_TESSARO_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^进销存制单平台登录$", "",
                                            velk::testing::kAdministratorPassword));
  ASSERT_FALSE(screen.FindWindow("^进销存制单平台\\[admin ").empty()) << screen.error() << program.Output();
  *signedIn = &program;
}

// The same, its requests through `proxy`.
void SignInThrough(velk::testing::VirtualScreen& screen, velk::testing::EstablishedProcess& server,
                   velk::testing::HoldingProxy& proxy, velk::testing::ScreenProgram** signedIn,
                   std::optional<int> activePage = std::nullopt) {
  SignInTo(screen, server, proxy.port(), activePage, signedIn);
}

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
  velk::testing::ScreenProgram* signedIn = nullptr;
  ASSERT_NO_FATAL_FAILURE(SignInTo(screen, server, 0, std::nullopt, &signedIn));
  velk::testing::ScreenProgram& program = *signedIn;

  const clientnet::_NET_RESULT r = clientui::testing::AdvanceFinancialDay(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(r.status, 0) << r.message;
  EXPECT_TRUE(screen.FindWindow("^提示$", std::chrono::seconds(3)).empty()) << "a box came: " << program.Output();
  ASSERT_FALSE(screen.Screenshot("tessaro_after_next_fin_day").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// On 998 the renewal's request got no answer (the request port stalled for 10 s while the
// notification channel stayed up): tessaro blanked its session stamp, and once the server
// answered again every request was refused "时间戳已过期，请重新登录！" until it was restarted.
// The program as users run it, its requests through the answer holder: the stall says so
// once, and afterwards a bill made elsewhere refills the page without a box (the renewal is
// made again before the refill's request).
TEST(TessaroProgramTest, ARenewalLostToAStalledServerIsMadeAgainBeforeTheNextRequest) {
  velk::testing::EstablishedProcess server(velk::testing::SystemYesterday());
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  velk::testing::HoldingProxy proxy(server.process().requestPort());

  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  std::ofstream(screen.workDir() + "/velk.ini")
      << "[Tessaro]\nServerAddress=127.0.0.1\nRequestPort=" << proxy.port()
      << "\nNotifyPort=" << server.process().notifyPort() << "\nUserName=" << velk::testing::kAdministrator << "\n";
  velk::testing::ScreenProgram& program = screen.Start(VELK_TESSARO_BINARY);
  ASSERT_TRUE(program.valid()) << program.Output();
  ASSERT_TRUE(velk::testing::SignInByTyping(screen, program, "^进销存制单平台登录$", "",
                                            velk::testing::kAdministratorPassword));
  ASSERT_FALSE(screen.FindWindow("^进销存制单平台\\[admin ").empty()) << screen.error() << program.Output();

  proxy.Freeze(true);
  const int connections = proxy.Connections();
  const clientnet::_NET_RESULT r = clientui::testing::AdvanceFinancialDay(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword);
  ASSERT_GE(r.status, 0) << r.message;
  // the renewal waits on the stalled port; the server answers again from now on
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy.Connections() > connections; }, 10000));
  proxy.Freeze(false);
  const std::string stalled = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(stalled.empty()) << "the stall said nothing: " << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(stalled) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();

  ASSERT_EQ(server.admin().Login(), 1) << server.admin().lastMessage();
  server.make().MakeBill({.type = wire::BT_PURCHASE,
                          .relation = b.supplier,
                          .handler = b.handler,
                          .paymentMode = wire::PAY_ON_ACCOUNT,
                          .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 5, "40.00")}});
  EXPECT_TRUE(screen.FindWindow("^提示$", std::chrono::seconds(3)).empty()) << "a box came: " << program.Output();
  ASSERT_FALSE(screen.Screenshot("tessaro_after_a_stalled_renewal").empty()) << screen.error();
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// The widths of the verified-bill list's columns after the first in a screenshot, left to
// right, measured between the grid lines at the top of its first row (the page's first row
// colour, RGB(225,237,235)), where the lines are the only pixels of another colour; the row
// ends at the line not followed by its colour.
std::vector<int> FirstRowColumnWidths(const QImage& image) {
  const QRgb firstRow = qRgb(225, 237, 235);
  constexpr int kProbeX = 60;  // inside the row id column
  int top = -1;
  for (int y = 0; y < image.height() && top < 0; ++y)
    if (image.pixel(kProbeX, y) == firstRow) top = y;
  std::vector<int> lines;
  for (int x = kProbeX; top >= 0 && x + 1 < image.width(); ++x) {
    if (image.pixel(x, top + 1) == firstRow) continue;
    lines.push_back(x);
    if (image.pixel(x + 1, top + 1) != firstRow) break;
  }
  std::vector<int> widths;
  for (std::size_t i = 1; i < lines.size(); ++i) widths.push_back(lines[i] - lines[i - 1]);
  return widths;
}

// The verified-bill page clipped figures wider than their columns at the left: a unit price
// of 12,345.67 read ".2345.67" in the 52 px "单价", a red-ink -1,234,567.89 lost its minus in
// the 70 px "金额". The program as users run it on a 1366x768 screen, opened at the page as
// the last run left it: a purchase at 12,345.67 a piece, a sale of 1,234,567.89 and its
// red-ink bill, and a purchase whose unit price (1,234,567.00) no bill carries in practice.
// The columns hold the figures, which show whole and the red-ink references with them; the
// one unit price too wide shows "###" (look at the screenshot).
TEST(TessaroProgramTest, TheVerifiedBillPageShowsItsFiguresWholeAndAMarkForOneTooWide) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  velk::testing::BooksBuilder& make = server.make();
  using velk::testing::BillLine;
  const velk::testing::BillPlan purchase{.type = wire::BT_PURCHASE,
                                         .relation = b.supplier,
                                         .handler = b.handler,
                                         .paymentMode = wire::PAY_ON_ACCOUNT,
                                         .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 100, "1234567.00"),
                                                  BillLine(wire::ACT_IN, b.area1, b.goods1, 1, "1234567.00")}};
  ASSERT_EQ(make.MakeAndVerifyBill(purchase, b.keeper).size(), 2u);
  velk::testing::BillPlan sale{.type = wire::BT_SALES,
                               .relation = b.relation,
                               .handler = b.handler,
                               .paymentMode = wire::PAY_ON_ACCOUNT,
                               .rows = {BillLine(wire::ACT_OUT, b.area1, b.goods1, 100, "1234567.89")}};
  const std::vector<std::string> sold = make.MakeAndVerifyBill(sale, b.keeper);
  ASSERT_EQ(sold.size(), 1u);
  sale.descript = "冲" + sold[0].substr(0, 12) + "号单";
  sale.rows = {BillLine(wire::ACT_OUT, b.area1, b.goods1, -100, "-1234567.89", sold[0])};
  sale.rows[0].Remark = "冲" + sold[0] + "号";
  ASSERT_EQ(make.MakeAndVerifyBill(sale, b.keeper).size(), 1u);

  velk::testing::VirtualScreen screen(1366, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram* signedIn = nullptr;
  ASSERT_NO_FATAL_FAILURE(SignInTo(screen, server, 0, kVerifiedPage, &signedIn));
  velk::testing::ScreenProgram& program = *signedIn;

  std::vector<int> widths;  // from "操作库区" on
  ASSERT_TRUE(ui::testing::WaitUntil(
      [&] {
        widths = FirstRowColumnWidths(QImage(QString::fromStdString(screen.Screenshot("tessaro_verified_figures"))));
        return widths.size() == 17;
      },
      10000))
      << ::testing::PrintToString(widths) << screen.error() << program.Output();
  ui::testing::App();  // the cell font measured as the program measures it
  EXPECT_GE(widths[9], ui::CellWidthToShow("12345.67", false)) << "单价";
  EXPECT_GE(widths[10], ui::CellWidthToShow("-1234567.89", false)) << "金额";
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A window of that title other than `gone` (one just closed may still be listed for a moment).
std::string NextWindow(velk::testing::VirtualScreen& screen, const std::string& title, const std::string& gone) {
  std::string next;
  ui::testing::WaitUntil(
      [&] {
        next = screen.FindWindow(title, std::chrono::milliseconds(200));
        return !next.empty() && next != gone;
      },
      30000);
  return next != gone ? next : std::string();
}

// The steps of the editor tests on the 1366x768 screen; click points are from its screenshots.
constexpr const char* kEditorTitle = "^编辑商品损益单$";
constexpr const char* kPurchaseEditor = "^编辑商品采购入库单$";

// The page's first row double-clicked once the page has asked for its list (request
// `listRequest`, more than `listedBefore` times; the program reads the click once that request
// is over), and so taken back into the editor: the editor's window (`editorTitle`), or "" when
// none opened.
std::string TakeBackTheFirstRow(velk::testing::VirtualScreen& screen, const velk::testing::HoldingProxy& proxy,
                                int listRequest, const std::string& editorTitle = kEditorTitle, int listedBefore = 0) {
  if (!ui::testing::WaitUntil([&] { return proxy.Requests(listRequest) > listedBefore; }, 10000) ||
      !screen.Click(70, 128, 2))
    return "";
  return screen.FindWindow(editorTitle, std::chrono::seconds(30));
}

// "是" to `offer`, to look at the list: the box shown over the list, or "".
std::string AcceptTheLook(velk::testing::VirtualScreen& screen, const std::string& offer) {
  if (!screen.Focus(offer) || !screen.Key("Return")) return {};
  return NextWindow(screen, "^提示$", offer);
}

// "确定" to the box over the list: the editor back in place of `editor`, or "".
std::string BackToTheEditor(velk::testing::VirtualScreen& screen, const std::string& refreshed,
                            const std::string& editor) {
  if (!screen.Focus(refreshed) || !screen.Key("Return")) return {};
  return NextWindow(screen, kEditorTitle, editor);
}

// "保存单据" in the editor back: the box it shows (another than `last`), or "" when it showed
// none.
std::string SaveAgain(velk::testing::VirtualScreen& screen, const std::string& last) {
  if (!screen.Click(1025, 600)) return {};
  return NextWindow(screen, "^提示$", last);
}

// "否" to the editor's question: the box goes, and the editor stays with its rows.
void RefuseToSave(velk::testing::VirtualScreen& screen, const std::string& asked) {
  ASSERT_TRUE(screen.Focus(asked) && screen.Key("Escape")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.FindWindow(kEditorTitle, std::chrono::milliseconds(200)).empty());
}

// Tessaro as users run it on a 1366x768 screen, its requests through the answer holder,
// signed in with one pending 商品损益 bill (4 screws) made before it started.
class TessaroEditorProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    const velk::testing::StandardBooks& b = server.books();
    ASSERT_FALSE(server.make()
                     .MakeBill({.type = wire::BT_PROFITLOSS,
                                .handler = b.handler,
                                .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 4)}})
                     .empty());
    proxy.emplace(server.process().requestPort());
    ASSERT_TRUE(screen.ok()) << screen.error();
    ASSERT_NO_FATAL_FAILURE(SignInThrough(screen, server, *proxy, &program));
  }

  // The pending bill taken back from the 商品损益 list and saved with its answer held (the bill
  // stored), "是" to look at the list, and "确定" back to the editor; `refreshed` is the box that
  // was shown over the list, which the next box must differ from.
  void SaveWithItsAnswerLostAndLookAtTheList(std::string& refreshed) {
    ASSERT_TRUE(screen.Click(256, 43));  // the tab 商品损益
    const std::string editor = TakeBackTheFirstRow(screen, *proxy, OwnProfitLossList());
    ASSERT_FALSE(editor.empty()) << screen.error() << program->Output();
    proxy->HoldAnswersOf({wire::REQ_BILL_MAKE});
    ASSERT_TRUE(screen.Click(1025, 600));  // 保存单据
    const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
    ASSERT_FALSE(lost.empty()) << screen.error() << program->Output();
    refreshed = AcceptTheLook(screen, lost);
    ASSERT_FALSE(refreshed.empty()) << screen.error() << program->Output();
    const std::string back = BackToTheEditor(screen, refreshed, editor);
    ASSERT_FALSE(back.empty()) << screen.error() << program->Output();
    proxy->HoldAnswersOf({});
    EXPECT_EQ(proxy->HeldAnswers(), 1);  // the bill was stored
  }

  // A new 损益 bill's editor, opened by 损益制单 once its page has listed its bills: the
  // editor's window, or "" (a failure said).
  std::string OpenANewProfitLossBill() {
    if (!screen.Click(256, 43)) return "";  // the tab 商品损益
    EXPECT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(OwnProfitLossList()) > 0; }, 10000))
        << program->Output();
    if (!screen.Click(1309, 75)) return "";  // 损益制单
    const std::string editor = screen.FindWindow(kEditorTitle);
    EXPECT_FALSE(editor.empty()) << screen.error() << program->Output();
    return editor;
  }

  // A pending purchase from the supplier of `rows`, made now and taken back from the purchase
  // page, the first, once it lists it (shown again after 商品损益, the list asked for after the
  // bill was stored is over): the purchase editor's window, or "" (a failure said).
  std::string TakeBackAPurchaseMadeNow(int paymentMode, std::vector<wire::BillMakeRow> rows) {
    const velk::testing::StandardBooks& b = server.books();
    const bool made = !server.make()
                           .MakeBill({.type = wire::BT_PURCHASE,
                                      .relation = b.supplier,
                                      .handler = b.handler,
                                      .paymentMode = paymentMode,
                                      .rows = std::move(rows)})
                           .empty();
    EXPECT_TRUE(made);
    clientnet::_NETSERVICE_PARA admin;
    admin.MemberId = b.admin;
    const int purchases = clientnet::BillListRequestNo(admin, b.admin, wire::BT_PURCHASE);
    const int listedBefore = proxy->Requests(purchases);
    if (!made || !screen.Click(256, 43) || !screen.Click(40, 43)) return "";  // 商品损益, then 商品采购
    const std::string editor = TakeBackTheFirstRow(screen, *proxy, purchases, kPurchaseEditor, listedBefore);
    EXPECT_FALSE(editor.empty()) << screen.error() << program->Output();
    return editor;
  }

  // The pending 损益 bill taken back from its page, and its only row double-clicked into the
  // editor's row editors: the editor's window, or "" (a failure said).
  std::string TakeBackTheProfitLossRowIntoTheRowEditors() {
    if (!screen.Click(256, 43)) return "";  // the tab 商品损益
    const std::string editor = TakeBackTheFirstRow(screen, *proxy, OwnProfitLossList());
    EXPECT_FALSE(editor.empty()) << screen.error() << program->Output();
    if (editor.empty() || !screen.Click(400, 165, 2)) return "";
    return editor;
  }

  // Whether the server lists pending bills of `type` (all makers') within 30 s, a save the
  // program sent being on its way; `bills` holds the last list read.
  bool PendingBillsListed(int type, std::vector<clientnet::_SAS_BILLROWREC>& bills) {
    clientui::ClientSession maker = clientui::testing::SignInClient(
        server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '2');
    return ui::testing::WaitUntil(
        [&] {
          bills.clear();
          return clientnet::RequestBillList(maker.para, 0, type, 0, &bills).status > 0;
        },
        30000);
  }

  // The request of the administrator's own profit/loss bills, "我的制单" of 商品损益.
  int OwnProfitLossList() const {
    clientnet::_NETSERVICE_PARA admin;
    admin.MemberId = server.books().admin;
    return clientnet::BillListRequestNo(admin, admin.MemberId, wire::BT_PROFITLOSS);
  }

  velk::testing::EstablishedProcess server;
  std::optional<velk::testing::HoldingProxy> proxy;
  velk::testing::VirtualScreen screen{1366, 768};
  velk::testing::ScreenProgram* program = nullptr;
};

// After a save whose answer was lost and a look at the list, the editor that came back had
// forgotten the doubt: "保存单据" stored the bill a second time without a word. The program as
// users run it, its requests through the answer holder: a pending bill taken back, saved with
// its answer held, "是" to look at the list, the list seen; then "保存单据" asks first (the box
// in the screenshot) and "否" sends nothing. Click points are from screenshots at 1366x768.
TEST_F(TessaroEditorProgramTest, TheEditorBackFromALookAtTheListAsksBeforeSavingTheBillAgain) {
  std::string refreshed;
  ASSERT_NO_FATAL_FAILURE(SaveWithItsAnswerLostAndLookAtTheList(refreshed));
  const std::string asked = SaveAgain(screen, refreshed);
  ASSERT_FALSE(asked.empty()) << "the bill was sent again without a word: " << proxy->Requests(wire::REQ_BILL_MAKE)
                              << " saves";
  EXPECT_FALSE(screen.Screenshot("tessaro_save_again_after_a_look").empty()) << screen.error();
  ASSERT_NO_FATAL_FAILURE(RefuseToSave(screen, asked));
  EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE), 1);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// The question before a second save after a look at the list ("……再次保存会多出一张同样的单据。
// 是否重新保存？") had 是 as its default: Enter stored the bill a second time, which the warehouse
// then verified, the business twice in the books. The program as users run it, its requests
// through the answer holder: a pending bill taken back, saved with its answer held, "是" to look
// at the list, the list seen; "保存单据" asks (the screenshot), and Enter sends nothing: the
// server holds the bill once and the editor keeps its rows.
TEST_F(TessaroEditorProgramTest, EnterOnTheQuestionBeforeSavingAgainStoresNothing) {
  std::string refreshed;
  ASSERT_NO_FATAL_FAILURE(SaveWithItsAnswerLostAndLookAtTheList(refreshed));
  const std::string asked = SaveAgain(screen, refreshed);
  ASSERT_FALSE(asked.empty()) << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_save_again_defaults_to_no").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(asked) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(ui::testing::WaitUntil([&] { return proxy->Requests(wire::REQ_BILL_MAKE) > 1; }, 3000))
      << "Enter stored the bill a second time";
  EXPECT_FALSE(screen.FindWindow(kEditorTitle, std::chrono::milliseconds(200)).empty()) << "the editor closed";
  clientui::ClientSession maker = clientui::testing::SignInClient(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '2');
  std::vector<clientnet::_SAS_BILLROWREC> pending;
  EXPECT_EQ(clientnet::RequestBillList(maker.para, 0, wire::BT_PROFITLOSS, 0, &pending).status, 1);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A pending bill taken back is deleted on the server, and its editor holds all that is left of
// it. Its only row double-clicked to be changed (the row list empty, the row in the row
// editors), "退出" closed the editor without a question, and the bill was gone: the operation
// log held a line, nothing else. The program as users run it, its requests through the answer
// holder: the 损益 bill taken back, its row double-clicked into the row editors (the first
// screenshot), "退出" asks in words that say the bill is no longer on the server (the second);
// 取消 keeps the editor and its row, which 添加明细 and 保存单据 then store again.
TEST_F(TessaroEditorProgramTest, ExitAsksBeforeATakenBackBillWhoseOnlyRowIsBeingChangedIsLost) {
  ASSERT_FALSE(TakeBackTheProfitLossRowIntoTheRowEditors().empty());
  EXPECT_FALSE(screen.Screenshot("tessaro_taken_back_row_in_the_row_editors").empty()) << screen.error();

  ASSERT_TRUE(screen.Click(1111, 600));  // 退出
  const std::string asked = screen.FindWindow("^提示$", std::chrono::seconds(10));
  ASSERT_FALSE(asked.empty()) << "the editor closed without a question: " << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_exit_asks_before_a_taken_back_bill_is_lost").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(asked) && screen.Key("Escape")) << screen.error();  // 取消
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_FALSE(screen.FindWindow(kEditorTitle, std::chrono::milliseconds(500)).empty()) << "the editor closed";

  ASSERT_TRUE(screen.Click(1013, 556));  // 添加明细
  ASSERT_TRUE(screen.Click(1025, 600));  // 保存单据
  std::vector<clientnet::_SAS_BILLROWREC> pending;
  EXPECT_TRUE(PendingBillsListed(wire::BT_PROFITLOSS, pending))
      << "the bill was not stored again: " << proxy->Requests(wire::REQ_BILL_MAKE) << " saves; " << program->Output();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].Amount, 4);
  EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE), 1);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A second double-click in the editor wrote the row it hit over the one a first double-click
// had moved into the row editors, which was then nowhere on screen: a purchase of 3 x 10.00
// and 4 x 10.00 taken back, both rows double-clicked, 添加明细 and 保存单据 stored 4 x 40.00
// alone, and Enter on the exit question ("这张单据取回修改时已经从服务器上删除……") closed the
// editor with the bill the take-back had deleted. The program as users run it, its requests
// through the answer holder: the purchase taken back, its first row double-clicked into the
// row editors; a double-click on the other is refused in words (the first screenshot); "退出"
// asks and Enter keeps the editor (the second); 添加明细 and 保存单据 store both rows.
TEST_F(TessaroEditorProgramTest, ASecondDoubleClickIsRefusedAndTheTakenBackBillIsStoredWhole) {
  const velk::testing::StandardBooks& b = server.books();
  const std::string editor = TakeBackAPurchaseMadeNow(
      wire::PAY_ON_ACCOUNT, {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 3, "30.00"),
                             velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods2, 4, "40.00")});
  ASSERT_FALSE(editor.empty());
  ASSERT_TRUE(screen.Click(400, 181, 2));  // 3 x 10.00 into the row editors
  ASSERT_TRUE(screen.Click(400, 181, 2));  // 4 x 10.00, listed first now
  const std::string refused = screen.FindWindow("^提示$", std::chrono::seconds(10));
  ASSERT_FALSE(refused.empty()) << "the second double-click was taken: " << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_second_double_click_refused").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(refused) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();

  ASSERT_TRUE(screen.Focus(editor) && screen.Click(1111, 620));  // 退出
  const std::string leave = NextWindow(screen, "^提示$", refused);
  ASSERT_FALSE(leave.empty()) << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_exit_of_a_taken_back_bill_defaults_to_cancel").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(leave) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_FALSE(screen.FindWindow(kPurchaseEditor, std::chrono::milliseconds(500)).empty()) << "Enter left the bill";

  ASSERT_TRUE(screen.Focus(editor) && screen.Click(1013, 576));  // 添加明细
  ASSERT_TRUE(screen.Click(1025, 620));                          // 保存单据
  std::vector<clientnet::_SAS_BILLROWREC> saved;
  ASSERT_TRUE(PendingBillsListed(wire::BT_PURCHASE, saved))
      << "nothing saved: " << proxy->Requests(wire::REQ_BILL_MAKE) << " saves; " << program->Output();
  std::vector<std::pair<int, std::string>> rows;
  for (const clientnet::_SAS_BILLROWREC& r : saved) rows.emplace_back(r.Amount, r.SumofMoney);
  EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{{4, "40.00"}, {3, "30.00"}}));
  EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE), 1);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A new 损益 bill's row typed as a user types it into the editor on the 1366x768 screen: the
// model typed and completed, the quantity typed, the storage area (一号库) and the action type
// (盘盈增加) chosen once from their drop-down lists by the keys the screenshots showed them to
// take (they stay for the next row), then 添加明细.
void TypeProfitLossRow(velk::testing::VirtualScreen& screen, const std::string& model, int quantity, bool first) {
  if (first) {
    ASSERT_TRUE(screen.Click(393, 492) && screen.Key(std::vector<std::string>{"Down", "Return"}))
        << screen.error();  // 操作库区: 一号库
    ASSERT_TRUE(screen.Click(707, 524) && screen.Key(std::vector<std::string>{"Home", "Return"}))
        << screen.error();  // 操作类别: 盘盈增加
  }
  ASSERT_TRUE(screen.Click(365, 524) && screen.Type(model)) << screen.error();  // 规格型号
  ASSERT_TRUE(screen.Click(1005, 524) && screen.Key("ctrl+a") && screen.Type(std::to_string(quantity)))
      << screen.error();                 // 数量
  ASSERT_TRUE(screen.Click(1013, 556));  // 添加明细
}

// The same in a new bill: two rows typed (7 and 4 pieces), both double-clicked, 添加明细 and
// 保存单据 stored the 4 pieces alone. The program as users run it: a new 损益 bill of two rows;
// the first double-clicked into the row editors, a double-click on the other is refused in
// words (the screenshot); 添加明细 and 保存单据 store both.
TEST_F(TessaroEditorProgramTest, ASecondDoubleClickInANewBillIsRefusedAndTheBillIsStoredWhole) {
  const std::string editor = OpenANewProfitLossBill();
  ASSERT_FALSE(editor.empty());
  ASSERT_NO_FATAL_FAILURE(TypeProfitLossRow(screen, "M4", 7, true));
  ASSERT_NO_FATAL_FAILURE(TypeProfitLossRow(screen, "86", 4, false));
  ASSERT_TRUE(screen.Click(550, 88));  // 经办负责: its tree, the root chosen
  const std::string people = screen.FindWindow("^请选择业务负责$");
  ASSERT_FALSE(people.empty()) << screen.error() << program->Output();
  // The tree opened whole: 企业成员目录, 销售部, 经办甲.
  ASSERT_TRUE(screen.Focus(people) && screen.Key(std::vector<std::string>{"asterisk", "Down", "Down", "Return"}))
      << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^请选择业务负责$")) << screen.error();

  ASSERT_TRUE(screen.Focus(editor) && screen.Click(400, 165, 2));  // the 7 pieces into the row editors
  ASSERT_TRUE(screen.Click(400, 165, 2));                          // the 4 pieces, listed first now
  const std::string refused = screen.FindWindow("^提示$", std::chrono::seconds(10));
  ASSERT_FALSE(refused.empty()) << "the second double-click was taken: " << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_second_double_click_in_a_new_bill_refused").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(refused) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Focus(editor) && screen.Click(1013, 556));  // 添加明细
  ASSERT_TRUE(screen.Click(1025, 600));                          // 保存单据

  // Beside the bill of 4 screws made before the program started, the new bill, whole.
  clientui::ClientSession maker = clientui::testing::SignInClient(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '2');
  std::map<std::string, std::vector<int>> bills;  // the quantities of each bill number
  ASSERT_TRUE(ui::testing::WaitUntil(
      [&] {
        std::vector<clientnet::_SAS_BILLROWREC> rows;
        clientnet::RequestBillList(maker.para, 0, wire::BT_PROFITLOSS, 0, &rows);
        bills.clear();
        for (const clientnet::_SAS_BILLROWREC& r : rows) bills[r.BillId.substr(0, 12)].push_back(r.Amount);
        return bills.size() == 2;
      },
      30000))
      << "nothing saved: " << proxy->Requests(wire::REQ_BILL_MAKE) << " saves; " << program->Output();
  EXPECT_EQ(bills.rbegin()->second, (std::vector<int>{4, 7}));  // the later bill number
  EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE), 1);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A taken-back bill's only row double-clicked into the row editors and let go with 清空内容:
// "退出" closed the editor without a word, the bill gone from the server. The program as users
// run it: the 损益 bill taken back, its row double-clicked and 清空内容 pressed; "退出" asks in
// words that say the bill is no longer on the server (the screenshot), and Enter keeps the
// editor.
TEST_F(TessaroEditorProgramTest, ExitAsksBeforeATakenBackBillWhoseRowsWereClearedIsLost) {
  ASSERT_FALSE(TakeBackTheProfitLossRowIntoTheRowEditors().empty());
  ASSERT_TRUE(screen.Click(1099, 556));  // 清空内容
  ASSERT_TRUE(screen.Click(1111, 600));  // 退出
  const std::string asked = screen.FindWindow("^提示$", std::chrono::seconds(10));
  ASSERT_FALSE(asked.empty()) << "the editor closed without a question: " << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_exit_asks_for_a_taken_back_bill_whose_rows_were_cleared").empty())
      << screen.error();
  ASSERT_TRUE(screen.Focus(asked) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.FindWindow(kEditorTitle, std::chrono::milliseconds(500)).empty()) << "Enter left the bill";
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A take-back whose answer was lost and whose check found the server silent asked whether to
// look again; "否" opened the editor with the rows while the bill was still on the server, and
// "保存单据" stored a second bill at once. The program as users run it, its requests through
// the answer holder: the delete never reaches the server and the check's answer is held; "否"
// opens the editor, whose "保存单据" offers the list instead of saving (the first screenshot),
// the list shows the bill still there (the second), and the editor back asks before it saves.
TEST_F(TessaroEditorProgramTest, TheEditorOfATakeBackInDoubtOffersTheListBeforeSavingTheBillAgain) {
  // The take-back never reaches the server, and its check (all makers' bills) gets no answer.
  proxy->DropRequestsOf({wire::REQ_BILL_DELETE});
  proxy->HoldAnswersOf({clientnet::BillListRequestNo({}, 0, wire::BT_PROFITLOSS)});
  ASSERT_TRUE(screen.Click(256, 43));  // the tab 商品损益
  // Its row double-clicked once the page has asked for its list, and taken back.
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(OwnProfitLossList()) > 0; }, 10000));
  ASSERT_TRUE(screen.Click(70, 128, 2));
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(wire::REQ_BILL_DELETE) > 0; }, 10000));
  ASSERT_EQ(proxy->Requests(wire::REQ_BILL_DELETE), 1) << screen.error() << program->Output();
  const std::string unknown = screen.FindWindow("^提示$", std::chrono::seconds(40));  // two time-outs
  ASSERT_FALSE(unknown.empty()) << screen.error() << program->Output();
  ASSERT_TRUE(screen.Focus(unknown) && screen.Key("Escape")) << screen.error();  // 否: the editor
  const std::string editor = screen.FindWindow(kEditorTitle);
  ASSERT_FALSE(editor.empty()) << screen.error() << program->Output();
  proxy->DropRequestsOf({});
  proxy->HoldAnswersOf({});

  ASSERT_TRUE(screen.Click(1025, 600));  // 保存单据
  const std::string offer = NextWindow(screen, "^提示$", unknown);
  ASSERT_FALSE(offer.empty()) << "the bill was saved again without a word: " << proxy->Requests(wire::REQ_BILL_MAKE)
                              << " saves";
  EXPECT_FALSE(screen.Screenshot("tessaro_take_back_in_doubt_offers_the_list").empty()) << screen.error();
  const std::string refreshed = AcceptTheLook(screen, offer);
  ASSERT_FALSE(refreshed.empty()) << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_look_after_a_take_back_in_doubt").empty()) << screen.error();
  const std::string back = BackToTheEditor(screen, refreshed, editor);
  ASSERT_FALSE(back.empty()) << screen.error() << program->Output();

  const std::string asked = SaveAgain(screen, refreshed);
  ASSERT_FALSE(asked.empty()) << screen.error() << program->Output();
  ASSERT_NO_FATAL_FAILURE(RefuseToSave(screen, asked));
  EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE), 0);

  // "退出" asks in the take-back's doubt (the third screenshot), and Enter keeps the editor: the
  // bill may be nowhere but here.
  ASSERT_TRUE(screen.Click(1111, 600));  // 退出
  const std::string leave = NextWindow(screen, "^提示$", asked);
  ASSERT_FALSE(leave.empty()) << screen.error() << program->Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_exit_after_a_take_back_in_doubt_defaults_to_cancel").empty())
      << screen.error();
  ASSERT_TRUE(screen.Focus(leave) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.FindWindow(kEditorTitle, std::chrono::milliseconds(500)).empty()) << "Enter left the bill";
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A click into 单价 and out again, nothing changed, set the money of 9999 pieces worth
// 1,234,567.89 to 9999 x 123.47 = 1,234,576.53 (the price shown is the money's quotient
// rounded), and the save stored that without a word. The program as users run it: a pending
// purchase of 9999 taken back, its row back in the row editors, the focus through 单价 and
// out (the screenshot: the money as it was), the row added and saved; the server holds the
// money typed. Click points are from screenshots at 1366x768.
TEST_F(TessaroEditorProgramTest, APriceTheFocusOnlyPassedThroughLeavesTheMoneyAsTyped) {
  const velk::testing::StandardBooks& b = server.books();
  ASSERT_FALSE(TakeBackAPurchaseMadeNow(wire::PAY_CASH,
                                        {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 9999, "1234567.89")})
                   .empty());
  ASSERT_TRUE(screen.Click(400, 181, 2));  // the row back into the row editors: 123.47 a piece
  ASSERT_TRUE(screen.Click(427, 544));     // into 采购单价
  ASSERT_TRUE(screen.Click(620, 576));     // and out, into 本行备注
  EXPECT_FALSE(screen.Screenshot("tessaro_price_passed_through").empty()) << screen.error();
  ASSERT_TRUE(screen.Click(1013, 576));  // 添加明细
  ASSERT_TRUE(screen.Click(1025, 620));  // 保存单据
  std::vector<clientnet::_SAS_BILLROWREC> saved;
  ASSERT_TRUE(PendingBillsListed(wire::BT_PURCHASE, saved))
      << "nothing saved: " << proxy->Requests(wire::REQ_BILL_MAKE) << " saves; " << program->Output();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].Amount, 9999);
  EXPECT_EQ(saved[0].SumofMoney, "1234567.89");
  EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE), 1);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// While a take-back whose answer was lost asked whether to look at the list again, the notice
// of the bill's deletion refilled the page through the silent server: the refill's failure
// box came up over the question and the list behind it was emptied. The program as users run
// it, its requests through the answer holder: the take-back's answer and its check's held, the
// server silent from then on; the question stays the only box, over the list emptied and
// marked unread (the first screenshot), and no refill waits out a time-out behind it; once
// "否" is answered and the server answers again, the page is refilled (the second: the editor
// over the list).
TEST_F(TessaroEditorProgramTest, ARefillThatFailsBehindTheTakeBackQuestionWaitsForItsAnswer) {
  const int ownBills = OwnProfitLossList();
  const int allBills = clientnet::BillListRequestNo({}, 0, wire::BT_PROFITLOSS);
  proxy->HoldAnswersOf({wire::REQ_BILL_DELETE, allBills});
  ASSERT_TRUE(screen.Click(256, 43));  // the tab 商品损益
  // Listed: the program reads the click below once that list's request is over.
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(ownBills) > 0; }, 10000)) << program->Output();
  ASSERT_TRUE(screen.Click(70, 128, 2));  // its row, taken back
  // The check after the take-back's time-out; the server says nothing from then on.
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(allBills) > 0; }, 30000)) << program->Output();
  proxy->Freeze(true);
  const int givenUp = proxy->GivenUp();
  const std::string question = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(question.empty()) << screen.error() << program->Output();
  // The check given up; the refill that the deletion's notice sets off is owed, not sent.
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy->GivenUp() >= givenUp + 1; }, 30000)) << program->Output();
  const int connections = proxy->Connections();
  EXPECT_FALSE(ui::testing::WaitUntil(
      [&] { return screen.CountWindows("^提示$") > 1 || proxy->Connections() > connections; }, 2000))
      << "a box came over the question, or a refill waited behind it";
  EXPECT_FALSE(screen.Screenshot("tessaro_refill_behind_the_take_back_question").empty()) << screen.error();

  proxy->Freeze(false);
  proxy->HoldAnswersOf({});
  const int listed = proxy->Requests(ownBills);
  ASSERT_TRUE(screen.Focus(question) && screen.Key("Escape")) << screen.error();  // 否: the editor
  ASSERT_FALSE(screen.FindWindow(kEditorTitle).empty()) << screen.error() << program->Output();
  EXPECT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(ownBills) > listed; }, 10000))
      << "the page was not refilled once the question was answered";
  EXPECT_FALSE(screen.Screenshot("tessaro_refilled_after_the_take_back_question").empty()) << screen.error();
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A take-back in an outage (its answer lost, then the server silent) asked over the list read
// before the delete, the bill still listed and unmarked; after "否" the editor came only after
// two more time-outs, without a word: the notice's refill behind the question (which held the
// answer) and the editor's read of its storage areas. Then a bare "网络通讯错误" came before any
// editor, nothing saying what was not read, and once it was answered a purchase's editor came
// only after one more time-out without a word (its supplier's member in charge). The program as
// users run it, its requests through the answer holder, a pending purchase taken back: the
// question comes over the list emptied and marked unread (the first screenshot), no request
// waits behind it; after "否" the editor shows the bill's rows, its storage-area list marked
// unread, under the one box that says the storage areas were not read (the second); once that
// is answered nothing more is sent or said.
TEST_F(TessaroEditorProgramTest, ATakeBackInAnOutageAsksOverTheListMarkedAndOpensTheEditorSayingWhatWasNotRead) {
  const velk::testing::StandardBooks& b = server.books();
  ASSERT_FALSE(server.make()
                   .MakeBill({.type = wire::BT_PURCHASE,
                              .relation = b.supplier,
                              .handler = b.handler,
                              .paymentMode = wire::PAY_ON_ACCOUNT,
                              .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 6, "60.00")}})
                   .empty());
  clientnet::_NETSERVICE_PARA admin;
  admin.MemberId = b.admin;
  const int purchases = clientnet::BillListRequestNo(admin, b.admin, wire::BT_PURCHASE);
  const int listedBefore = proxy->Requests(purchases);
  ASSERT_TRUE(screen.Click(256, 43) && screen.Click(40, 43));  // 商品损益, then 商品采购: listed again
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(purchases) > listedBefore; }, 10000))
      << program->Output();
  proxy->HoldAnswersOf({wire::REQ_BILL_DELETE});
  proxy->FreezeOnceHeld(true);
  const int connections = proxy->Connections();
  ASSERT_TRUE(screen.Click(70, 128, 2));                                               // its row, taken back
  const std::string question = screen.FindWindow("^提示$", std::chrono::seconds(60));  // two time-outs
  ASSERT_FALSE(question.empty()) << screen.error() << program->Output();
  EXPECT_FALSE(ui::testing::WaitUntil([&] { return proxy->Connections() - connections > 2; }, 2000))
      << "a request waits behind the question";
  EXPECT_EQ(proxy->Connections() - connections, 2);  // the take-back and its check
  EXPECT_FALSE(screen.Screenshot("tessaro_take_back_in_an_outage_asks_over_the_list_marked").empty()) << screen.error();

  ASSERT_TRUE(screen.Focus(question) && screen.Key("Escape")) << screen.error();  // 否: the editor
  const std::string said = NextWindow(screen, "^提示$", question);
  ASSERT_FALSE(said.empty()) << "the editor's wait said nothing: " << screen.error() << program->Output();
  EXPECT_EQ(screen.CountWindows(kPurchaseEditor), 1) << "the box came before the editor";
  EXPECT_EQ(proxy->Connections() - connections, 3);  // then the storage areas' read alone
  EXPECT_FALSE(screen.Screenshot("tessaro_take_back_in_an_outage_editor_says_the_areas_unread").empty())
      << screen.error();
  ASSERT_TRUE(screen.Focus(said) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(ui::testing::WaitUntil(
      [&] { return proxy->Connections() - connections > 3 || screen.CountWindows("^提示$") > 0; }, 3000))
      << "the editor waited for the server again";
  EXPECT_EQ(screen.CountWindows(kPurchaseEditor), 1) << screen.error() << program->Output();
  proxy->FreezeOnceHeld(false);
  proxy->Freeze(false);
  proxy->HoldAnswersOf({});
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// In an outage each time 规格型号 took the focus, the editor froze for a time-out and then showed
// an empty list without a word (two focus entries, two time-outs). The program as users run
// it, its requests through the answer holder: a new 损益 bill's editor, the server silent; the
// first focus on 规格型号 waits out one time-out and says that the goods were not read, the
// field marked (the first screenshot); later focus entries send nothing and say nothing (the
// second); once the server answers a request of the program again (the page's refill after a
// bill made elsewhere), the goods are read again without a focus.
TEST_F(TessaroEditorProgramTest, AGoodsReadInAnOutageIsSaidOnceAndMadeAgainOnceTheServerAnswers) {
  ASSERT_FALSE(OpenANewProfitLossBill().empty());
  const int goodsRead = proxy->Requests(wire::REQ_INVT_LIST);
  proxy->Freeze(true);
  const int connections = proxy->Connections();
  ASSERT_TRUE(screen.Click(330, 524));  // into 规格型号
  const std::string said = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(said.empty()) << "the goods read said nothing: " << screen.error() << program->Output();
  EXPECT_EQ(proxy->Connections() - connections, 1);
  EXPECT_FALSE(screen.Screenshot("tessaro_goods_read_in_an_outage_said").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(said) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();

  for (int entry = 0; entry < 2; ++entry)
    ASSERT_TRUE(screen.Click(550, 556) && screen.Click(330, 524));  // 本行备注, then 规格型号 again
  EXPECT_FALSE(ui::testing::WaitUntil(
      [&] { return proxy->Connections() - connections > 1 || screen.CountWindows("^提示$") > 0; }, 3000))
      << "a focus read the goods again while the server was silent";
  EXPECT_FALSE(screen.Screenshot("tessaro_goods_unread_marked_while_the_server_is_silent").empty()) << screen.error();

  proxy->Freeze(false);
  const velk::testing::StandardBooks& b = server.books();
  ASSERT_FALSE(server.make()
                   .MakeBill({.type = wire::BT_PROFITLOSS,
                              .handler = b.handler,
                              .rows = {velk::testing::BillLine(wire::ACT_OUT, b.area1, b.goods1, 1)}})
                   .empty());
  EXPECT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(wire::REQ_INVT_LIST) > goodsRead; }, 10000))
      << "the goods were not read again once the server answered";
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A goods read the server refused (not an outage: it answers) was said in a box over 规格型号,
// and the focus coming back to the field as the box closed read the goods again, refused
// again: the box came back each time it was closed, and the editor could not be left. The
// program as users run it, 30143 refused by the answer holder: the first entry into 规格型号
// says the refusal; once that box is closed and the editor active again nothing is read
// again, and 添加明细's own box
// (nothing chosen) comes next, behind the one read (the screenshot). Entering the field
// again reads again.
TEST_F(TessaroEditorProgramTest, ARefusedGoodsReadIsSaidOncePerEntryIntoTheField) {
  const std::string editor = OpenANewProfitLossBill();
  ASSERT_FALSE(editor.empty());
  proxy->RefuseRequestsOf({wire::REQ_INVT_LIST});
  const int goodsRead = proxy->Requests(wire::REQ_INVT_LIST);
  ASSERT_TRUE(screen.Click(330, 524));  // into 规格型号
  const std::string refused = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(refused.empty()) << "the refused read said nothing: " << screen.error() << program->Output();
  EXPECT_EQ(proxy->Requests(wire::REQ_INVT_LIST) - goodsRead, 1);
  ASSERT_TRUE(screen.Focus(refused) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Focus(editor)) << screen.error();  // the editor active again, as a window manager makes it

  ASSERT_TRUE(screen.Click(1013, 556));  // 添加明细, nothing chosen: a box of the editor's own
  const std::string next = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(next.empty()) << screen.error() << program->Output();
  EXPECT_EQ(proxy->Requests(wire::REQ_INVT_LIST) - goodsRead, 1) << "the box's closing read the goods again";
  EXPECT_FALSE(screen.Screenshot("tessaro_refused_goods_read_said_once").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(next) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();

  proxy->RefuseRequestsOf({});
  ASSERT_TRUE(screen.Click(550, 556) && screen.Click(330, 524));  // 本行备注, then 规格型号 again
  EXPECT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(wire::REQ_INVT_LIST) - goodsRead == 2; }, 10000))
      << "entering the field again did not read the goods";
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// After an outage the editor's goods were read again only once another user's change happened
// to arrive: the selection library, which sends the goods picker's request, kept a watch of
// its own on whether the server answers, and the picker's answered request did not count (a
// typed "M6" wiped, 添加明细 refused "请选择…的商品！"). The program as users run it, its
// requests through the answer holder: a new 损益 bill's editor, the goods read in an outage
// said and its box closed (the first screenshot); once the server answers again only the
// goods picker "查" asks it, and the editor's goods are read again while its popup is open
// (the second: the popup over the editor).
TEST_F(TessaroEditorProgramTest, AGoodsReadOwedAfterAnOutageIsMadeOnceThePickersRequestIsAnswered) {
  const std::string editor = OpenANewProfitLossBill();
  ASSERT_FALSE(editor.empty());
  proxy->Freeze(true);
  ASSERT_TRUE(screen.Click(330, 524));  // into 规格型号
  const std::string said = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(said.empty()) << "the goods read said nothing: " << screen.error() << program->Output();
  ASSERT_TRUE(screen.Focus(said) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_FALSE(screen.Screenshot("tessaro_goods_owed_after_an_outage").empty()) << screen.error();

  proxy->Freeze(false);
  const int goodsRead = proxy->Requests(wire::REQ_INVT_LIST);
  ASSERT_TRUE(screen.Focus(editor) && screen.Click(500, 524)) << screen.error();  // 查
  const std::string popup = screen.FindWindow("^请选择损益商品$");
  ASSERT_FALSE(popup.empty()) << screen.error() << program->Output();
  EXPECT_TRUE(ui::testing::WaitUntil([&] { return proxy->Requests(wire::REQ_INVT_LIST) - goodsRead >= 2; }, 10000))
      << "the picker's answer did not bring the editor's goods read: "
      << proxy->Requests(wire::REQ_INVT_LIST) - goodsRead << " goods request(s)";
  EXPECT_FALSE(screen.Screenshot("tessaro_goods_read_again_behind_the_picker").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(popup) && screen.Key("Escape") && screen.WaitUntilGone("^请选择损益商品$"))
      << screen.error();
  EXPECT_EQ(screen.CountWindows("^提示$"), 0);
  EXPECT_TRUE(program->Terminate().has_value()) << program->Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// "Look at the list" after a lost save refilled the page under its scope: with "其他制单" and
// another maker chosen it listed that maker's bills, never the user's, and still said to look
// for the bill there. The program as users run it, its requests through the answer holder:
// 制单乙's bill listed under "其他制单", taken back, saved with its answer held, "是" to look;
// the look lists the user's own bills under "我的制单" (the first screenshot: the saved bill
// in the list), and once the editor is done the page is back on 制单乙's bills (the second).
TEST(TessaroProgramTest, ALookAfterALostSaveListsTheUsersOwnBillsAndPutsTheScopeBack) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  // 制单乙 gets a login (the server stopped for it) and makes a bill.
  ASSERT_EQ(server.process().Stop(), 0) << server.process().Output();
  for (const auto& [args, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"grant-admin", "制单乙"}, "\n"}, {{"set-password", "制单乙"}, "\npw2\n"}}) {
    const velk::testing::ProgramRun run = server.process().Admin(args, input);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }
  ASSERT_TRUE(server.process().Start()) << server.process().lastError();
  velk::testing::ServerSession clerk = server.process().Session("制单乙", "pw2");
  ASSERT_EQ(clerk.Login(), 1) << clerk.lastMessage();
  ASSERT_FALSE(velk::testing::BooksBuilder(clerk)
                   .MakeBill({.type = wire::BT_PROFITLOSS,
                              .handler = b.handler,
                              .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 7)}})
                   .empty());
  clientnet::_NETSERVICE_PARA admin;
  admin.MemberId = b.admin;
  const int ownBills = clientnet::BillListRequestNo(admin, b.admin, wire::BT_PROFITLOSS);
  const int othersBills = clientnet::BillListRequestNo(admin, clerk.memberId(), wire::BT_PROFITLOSS);
  velk::testing::HoldingProxy proxy(server.process().requestPort());

  velk::testing::VirtualScreen screen(1366, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram* signedIn = nullptr;
  ASSERT_NO_FATAL_FAILURE(SignInThrough(screen, server, proxy, &signedIn));
  velk::testing::ScreenProgram& program = *signedIn;

  ASSERT_TRUE(screen.Click(256, 43));  // the tab 商品损益
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy.Requests(ownBills) > 0; }, 10000));
  ASSERT_TRUE(screen.Click(55, 75) && screen.Key("Down") && screen.Key("Return"));  // 其他制单
  ASSERT_TRUE(screen.Click(303, 75));                                               // 查
  const std::string pick = screen.FindWindow("^请选择要查询的制单角色$");
  ASSERT_FALSE(pick.empty()) << screen.error() << program.Output();
  // The tree opened whole: 企业成员目录, 销售部, 经办甲, 制单乙.
  ASSERT_TRUE(screen.Focus(pick) && screen.Key({"Down", "asterisk", "Down", "Down", "Down", "Return"}))
      << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^请选择要查询的制单角色$")) << screen.error();
  const std::string editor = TakeBackTheFirstRow(screen, proxy, othersBills);  // 制单乙's bill
  ASSERT_FALSE(editor.empty()) << screen.error() << program.Output();

  // The list of 制单乙's bills, then its refill on the take-back's notice behind the editor.
  ASSERT_TRUE(ui::testing::WaitUntil([&] { return proxy.Requests(othersBills) >= 2; }, 10000));
  proxy.HoldAnswersOf({wire::REQ_BILL_MAKE});
  const int othersAtSave = proxy.Requests(othersBills);
  ASSERT_TRUE(screen.Click(1025, 600));  // 保存单据
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(lost.empty()) << screen.error() << program.Output();
  proxy.HoldAnswersOf({});
  // The save's notice waits for the server to answer the program again (the look's list), so
  // nothing refills the page behind the box.
  EXPECT_FALSE(ui::testing::WaitUntil([&] { return proxy.Requests(othersBills) > othersAtSave; }, 3000));
  const int ownBefore = proxy.Requests(ownBills);
  const std::string refreshed = AcceptTheLook(screen, lost);
  ASSERT_FALSE(refreshed.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_look_after_a_lost_save_lists_own_bills").empty()) << screen.error();
  // The look's list, and the notice's refill it brought, both of the user's own bills.
  EXPECT_GE(proxy.Requests(ownBills) - ownBefore, 1) << "the look listed someone else's bills";
  EXPECT_EQ(proxy.Requests(othersBills), othersAtSave) << "the look listed someone else's bills";
  const std::string back = BackToTheEditor(screen, refreshed, editor);
  ASSERT_FALSE(back.empty()) << screen.error() << program.Output();
  const int othersBefore = proxy.Requests(othersBills);

  ASSERT_TRUE(screen.Click(1111, 600)) << screen.error();             // 退出
  const std::string leave = NextWindow(screen, "^提示$", refreshed);  // the rows on screen
  ASSERT_FALSE(leave.empty()) << screen.error() << program.Output();
  // 确定, not the default 取消
  ASSERT_TRUE(screen.Focus(leave) && screen.Key("shift+Tab") && screen.Key("space")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone(kEditorTitle)) << screen.error();
  EXPECT_TRUE(ui::testing::WaitUntil([&] { return proxy.Requests(othersBills) > othersBefore; }, 10000))
      << "the scope was not put back";
  EXPECT_FALSE(screen.Screenshot("tessaro_scope_back_after_the_look").empty()) << screen.error();
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_MAKE), 1);
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

using velk::testing::FailingPort;

class TessaroFailingPortProgramTest : public ::testing::TestWithParam<FailingPort> {};

// A verification makes the server send notices 133, 134 and 135. With the request port
// silent, tessaro froze and showed a box at +12, +23 and +34 s, three boxes at once when the
// port reset. The program as users run it, its requests through the answer holder: the three
// notices cost one request (one time-out) and one box (look at the screenshots).
TEST_P(TessaroFailingPortProgramTest, AVerificationCostsOneRequestAndOneBox) {
  const FailingPort& port = GetParam();
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  const std::vector<std::string> bill =
      server.make().MakeBill({.type = wire::BT_PURCHASE,
                              .relation = b.supplier,
                              .handler = b.handler,
                              .paymentMode = wire::PAY_ON_ACCOUNT,
                              .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 5, "40.00")}});
  ASSERT_FALSE(bill.empty());
  velk::testing::HoldingProxy proxy(server.process().requestPort());

  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram* signedIn = nullptr;
  ASSERT_NO_FATAL_FAILURE(SignInThrough(screen, server, proxy, &signedIn));
  velk::testing::ScreenProgram& program = *signedIn;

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
  EXPECT_FALSE(screen.Screenshot(std::string("tessaro_box_of_a_port_") + port.name).empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(box) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_EQ(proxy.Connections() - connections, 1);
  (proxy.*port.fail)(false);
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// The verified page's 整单红票 of its first row on the 1366x768 screen, once the page has
// listed its rows (`listed` requests of its list before): the row clicked, the context menu
// by its key, "制作红票", "整单红票".
bool RedInkOfTheFirstRow(velk::testing::VirtualScreen& screen, const velk::testing::HoldingProxy& proxy,
                         int listedBefore) {
  const int list = clientnet::StockBillListRequestNo({}, 0, 0);
  if (!ui::testing::WaitUntil([&] { return proxy.Requests(list) > listedBefore; }, 30000) || !screen.Click(70, 128))
    return false;
  // The menu by its key, then "制作红票" and "整单红票" clicked (from the screenshots), each
  // once its menu is up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (!screen.Key("Menu")) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (!screen.Click(115, 139)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return screen.Click(233, 139);
}

// A red-ink bill whose save got no answer: "否", then "保存单据" again and "是" to look at the
// list closed the editor on the verified page, where a red-ink bill is never listed, and 整单红票
// of the same row then stored a second red-ink bill of it; once the look showed it listed, the
// editor back asked whether to save again, its default "是" storing a second one. The program
// as users run it, its requests through the answer holder: the save's answer held, "否", the
// second save's "是"; the look shows the pending purchases, the red-ink bill among them, and the
// editor comes back over them (the first screenshot), whose "保存单据" says the bill is stored
// and sends nothing (the second). "退出" asks nothing of it (the page says where the bill
// waits), and 整单红票 of the same row on 已核单据 looks among
// the pending bills first: with the server silent it says that a red-ink bill may be stored or
// not and opens no editor (the third); once the server answers it finds the red-ink bill
// pending and says so (the fourth); nothing more is stored.
TEST(TessaroProgramTest, ARedInkBillSavedWithoutAnAnswerIsLookedForWhereItIsListedAndNotMadeTwice) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  const std::vector<std::string> verified =
      server.make().MakeAndVerifyBill({.type = wire::BT_PURCHASE,
                                       .relation = b.supplier,
                                       .handler = b.handler,
                                       .paymentMode = wire::PAY_ON_ACCOUNT,
                                       .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 5, "100.00"),
                                                velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods2, 2, "30.00")}},
                                      b.keeper);
  ASSERT_EQ(verified.size(), 2u);
  velk::testing::HoldingProxy proxy(server.process().requestPort());
  velk::testing::VirtualScreen screen(1366, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram* signedIn = nullptr;
  ASSERT_NO_FATAL_FAILURE(SignInThrough(screen, server, proxy, &signedIn, kVerifiedPage));
  velk::testing::ScreenProgram& program = *signedIn;

  ASSERT_TRUE(RedInkOfTheFirstRow(screen, proxy, 0)) << screen.error();
  const std::string editor = screen.FindWindow(kPurchaseEditor, std::chrono::seconds(30));
  ASSERT_FALSE(editor.empty()) << screen.error() << program.Output();

  proxy.HoldAnswersOf({wire::REQ_BILL_MAKE});
  ASSERT_TRUE(screen.Click(1025, 620));  // 保存单据
  const std::string lost = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(lost.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(lost) && screen.Key("Escape") && screen.WaitUntilGone("^提示$")) << screen.error();  // 否
  proxy.HoldAnswersOf({});
  EXPECT_EQ(proxy.HeldAnswers(), 1);     // the red-ink bill was stored
  ASSERT_TRUE(screen.Click(1025, 620));  // 保存单据 again: it asks
  const std::string asked = NextWindow(screen, "^提示$", lost);
  ASSERT_FALSE(asked.empty()) << screen.error() << program.Output();
  const std::string refreshed = AcceptTheLook(screen, asked);  // 是
  ASSERT_FALSE(refreshed.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_red_ink_looked_for_on_its_pending_page").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(refreshed) && screen.Key("Return")) << screen.error();
  const std::string back = NextWindow(screen, kPurchaseEditor, editor);
  ASSERT_FALSE(back.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Click(1025, 620));  // 保存单据: the bill is stored, whatever key answers
  const std::string stored = NextWindow(screen, "^提示$", refreshed);
  ASSERT_FALSE(stored.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_red_ink_found_stored_is_not_saved_again").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(stored) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_MAKE), 1) << "the red-ink bill was sent again";
  ASSERT_TRUE(screen.Click(1111, 620));  // 退出: it asks nothing, and the page says where the bill waits
  const std::string leave = NextWindow(screen, "^提示$", stored);
  ASSERT_FALSE(leave.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(leave) && screen.Key("Return") && screen.WaitUntilGone(kPurchaseEditor)) << screen.error();

  // 整单红票 of the same row again, from 已核单据, the server silent: the look among the pending
  // bills gets no answer, and the box says both possibilities.
  const int listed = proxy.Requests(clientnet::StockBillListRequestNo({}, 0, 0));
  ASSERT_TRUE(screen.Click(543, 43));  // the tab 已核单据
  ASSERT_TRUE(ui::testing::WaitUntil(
      [&] { return proxy.Requests(clientnet::StockBillListRequestNo({}, 0, 0)) > listed; }, 30000));
  proxy.Freeze(true);
  ASSERT_TRUE(RedInkOfTheFirstRow(screen, proxy, listed)) << screen.error();
  const std::string unknown = NextWindow(screen, "^提示$", leave);
  ASSERT_FALSE(unknown.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_red_ink_not_known_while_the_server_is_silent").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(unknown) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_TRUE(screen.FindWindow(kPurchaseEditor, std::chrono::seconds(1)).empty()) << "an editor opened";
  proxy.Freeze(false);
  // Once the server answers, the same 整单红票 finds the red-ink bill and says so.
  ASSERT_TRUE(RedInkOfTheFirstRow(screen, proxy, listed)) << screen.error();
  const std::string found = NextWindow(screen, "^提示$", unknown);
  ASSERT_FALSE(found.empty()) << "the second red-ink bill was not looked for: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_red_ink_found_pending_before_another").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(found) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_TRUE(screen.FindWindow(kPurchaseEditor, std::chrono::seconds(2)).empty()) << "an editor opened";
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_MAKE), 1);
  clientui::ClientSession maker = clientui::testing::SignInClient(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '2');
  std::vector<clientnet::_SAS_BILLROWREC> pending;
  ASSERT_GE(clientnet::RequestBillList(maker.para, 0, wire::BT_PURCHASE, 0, &pending).status, 0);
  EXPECT_EQ(pending.size(), 2u);  // one red-ink bill of the two rows
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A red-ink bill of a row that a verified red-ink bill had reversed already: 整单红票 opened the
// editor with no question, and 保存单据 stored a second red-ink bill (-3, -30.00, "冲…号单")
// that only the warehouse's verification refused, at another desk. The program as users run it,
// on 已核单据 with a verified purchase: its red-ink editor open, a red-ink bill of the row is
// made and verified elsewhere; 保存单据 is refused in the verification's words and nothing is
// stored (the first screenshot). 整单红票 of the same row then says the row is reversed and
// opens no editor (the second).
TEST(TessaroProgramTest, ARowReversedAlreadyIsNotReversedASecondTime) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  velk::testing::BillPlan purchase{.type = wire::BT_PURCHASE,
                                   .relation = b.supplier,
                                   .handler = b.handler,
                                   .paymentMode = wire::PAY_ON_ACCOUNT,
                                   .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 3, "30.00")}};
  const std::vector<std::string> verified = server.make().MakeAndVerifyBill(purchase, b.keeper);
  ASSERT_EQ(verified.size(), 1u);
  velk::testing::HoldingProxy proxy(server.process().requestPort());
  velk::testing::VirtualScreen screen(1366, 768);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram* signedIn = nullptr;
  ASSERT_NO_FATAL_FAILURE(SignInThrough(screen, server, proxy, &signedIn, kVerifiedPage));
  velk::testing::ScreenProgram& program = *signedIn;

  ASSERT_TRUE(RedInkOfTheFirstRow(screen, proxy, 0)) << screen.error();
  ASSERT_FALSE(screen.FindWindow(kPurchaseEditor, std::chrono::seconds(30)).empty())
      << screen.error() << program.Output();
  // Elsewhere, meanwhile: a red-ink bill of the row, made and verified.
  purchase.descript = "冲" + verified[0].substr(0, 12) + "号单";
  purchase.rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, -3, "-30.00", verified[0])};
  ASSERT_EQ(server.make().MakeAndVerifyBill(purchase, b.keeper).size(), 1u);
  const int listed = proxy.Requests(clientnet::StockBillListRequestNo({}, 0, 0));

  ASSERT_TRUE(screen.Click(1025, 620));  // 保存单据
  const std::string refused = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(refused.empty()) << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_red_ink_of_a_reversed_row_refused_at_its_save").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(refused) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Click(1111, 620));  // 退出: the rows on screen
  const std::string leave = NextWindow(screen, "^提示$", refused);
  ASSERT_FALSE(leave.empty()) << screen.error() << program.Output();
  ASSERT_TRUE(screen.Focus(leave) && screen.Key("Return") && screen.WaitUntilGone(kPurchaseEditor)) << screen.error();

  ASSERT_TRUE(RedInkOfTheFirstRow(screen, proxy, listed)) << screen.error();
  const std::string reversed = NextWindow(screen, "^提示$", leave);
  ASSERT_FALSE(reversed.empty()) << "the row reversed was not said: " << screen.error() << program.Output();
  EXPECT_FALSE(screen.Screenshot("tessaro_red_ink_of_a_reversed_row_said").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(reversed) && screen.Key("Return") && screen.WaitUntilGone("^提示$")) << screen.error();
  EXPECT_TRUE(screen.FindWindow(kPurchaseEditor, std::chrono::seconds(2)).empty()) << "an editor opened";
  EXPECT_EQ(proxy.Requests(wire::REQ_BILL_MAKE), 1);
  clientui::ClientSession maker = clientui::testing::SignInClient(
      server.process().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '2');
  std::vector<clientnet::_SAS_BILLROWREC> pending;
  EXPECT_EQ(clientnet::RequestBillList(maker.para, 0, wire::BT_PURCHASE, 0, &pending).status, 0);
  EXPECT_TRUE(pending.empty());
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

// A password change whose answer was lost while the server then stayed silent left tessaro
// signing with the old password while the server held the new one: the box said only the
// time-out, and every later request, a second change included, was refused "密码不正确！". The
// program as users run it, its requests through the answer holder: the change's answer held,
// the server silent after it; the box says the new password may or may not be stored (the first
// screenshot). Once the server answers again, the purchase page's list is refused the old
// password, sent again with the new one, listed (a pending sale), and the program says that the
// new password holds (the second); the next page lists without a box.
TEST(TessaroProgramTest, APasswordChangeLostInAnOutageIsFoundOutOnceTheServerAnswers) {
  velk::testing::EstablishedProcess server;
  ASSERT_TRUE(server.ok()) << server.process().Output();
  const velk::testing::StandardBooks& b = server.books();
  server.make().MakeBill({.type = wire::BT_SALES,
                          .relation = b.relation,
                          .handler = b.handler,
                          .paymentMode = wire::PAY_ON_ACCOUNT,
                          .rows = {velk::testing::BillLine(wire::ACT_OUT, b.area1, b.goods1, 2, "80.00")}});
  velk::testing::HoldingProxy proxy(server.process().requestPort());
  velk::testing::VirtualScreen screen(1280, 800);
  ASSERT_TRUE(screen.ok()) << screen.error();
  velk::testing::ScreenProgram* signedIn = nullptr;
  ASSERT_NO_FATAL_FAILURE(SignInThrough(screen, server, proxy, &signedIn));
  velk::testing::ScreenProgram& program = *signedIn;
  const std::string sheet = screen.FindWindow("^进销存制单平台\\[admin ");

  const velk::testing::PasswordDialog passwordDialog{sheet, {"alt+o", "p"}, "^修改当前用户登录密码$", "^Tessaro$"};
  const std::string newPassword = "Xin2027";
  std::string change;
  ASSERT_NO_FATAL_FAILURE(velk::testing::TypePasswordChange(screen, program, passwordDialog, newPassword, &change));
  ASSERT_NO_FATAL_FAILURE(velk::testing::ConfirmPasswordChangeInAnOutage(screen, program, proxy, passwordDialog, change,
                                                                         "tessaro_password_change_in_an_outage"));

  clientnet::_NETSERVICE_PARA admin;
  admin.MemberId = server.books().admin;
  const int ownSales = clientnet::BillListRequestNo(admin, admin.MemberId, wire::BT_SALES);
  ASSERT_TRUE(screen.Click(112, 43));  // the tab 商品销售
  const std::string holds = screen.FindWindow("^提示$", std::chrono::seconds(30));
  ASSERT_FALSE(holds.empty()) << "the program said nothing: " << screen.error() << program.Output();
  EXPECT_EQ(proxy.Requests(ownSales), 2);  // refused the old password, then listed with the new
  EXPECT_FALSE(screen.Screenshot("tessaro_new_password_found_to_hold").empty()) << screen.error();
  ASSERT_TRUE(screen.Focus(holds) && screen.Key("Return")) << screen.error();
  ASSERT_TRUE(screen.WaitUntilGone("^提示$")) << screen.error();
  ASSERT_TRUE(screen.Click(184, 43));  // the tab 商品拆并
  ASSERT_TRUE(ui::testing::WaitUntil([&] {
    return proxy.Requests(clientnet::BillListRequestNo(admin, admin.MemberId, wire::BT_SPLITMERGE)) > 0;
  })) << program.Output();
  EXPECT_TRUE(screen.FindWindow("^(提示|Tessaro)$", std::chrono::seconds(3)).empty()) << "a box came";
  EXPECT_EQ(proxy.Requests(clientnet::BillListRequestNo(admin, admin.MemberId, wire::BT_SPLITMERGE)), 1);
  // (the server holds the new password: a sign-in with the old one would fail the test here)
  clientui::testing::SignInClient(server.process().requestPort(), velk::testing::kAdministrator, newPassword, '2');
  EXPECT_TRUE(program.Terminate().has_value()) << program.Output();
  EXPECT_EQ(server.process().Stop(), 0) << server.process().Output();
}

INSTANTIATE_TEST_SUITE_P(Ports, TessaroFailingPortProgramTest, ::testing::ValuesIn(velk::testing::kFailingPorts),
                         [](const ::testing::TestParamInfo<FailingPort>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velk::bills
