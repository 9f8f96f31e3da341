// The bill client's sheet against the real server core with the standard books: the page it
// opens on, its title and menu, the session after notice 998 and the member picker refreshed
// on 101.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>

#include <memory>
#include <string>

#include "billcommon/active_page_setting.h"
#include "billcommon/verified_bill_page.h"
#include "bills/app/about_dlg.h"
#include "bills/app/change_password_dlg.h"
#include "bills/app/tessaro_sheet.h"
#include "bills/app/tessaro_startup.h"
#include "bills/editors/tests/editor_fixture.h"
#include "bills/pages/pending_bill_page.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/bill_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/testing/installed_program.h"
#include "platform/clock/test_time.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notice_event.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "wire/notices.h"

namespace velk::bills {
namespace {

using namespace testing;
using ui::testing::WaitUntil;

class TessaroSheetTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  velk::testing::EstablishedServer server;  // 2024-03-04 09:00
  clientui::ClientSession session = SignInBillClient(server.server().requestPort(), velk::testing::kAdministrator,
                                                     velk::testing::kAdministratorPassword);
  clientui::testing::InstalledProgram program{session, kTessaroSection};
  DialogDriver driver;

  std::string Folder() const { return program.Folder(); }
  // A purchase bill of one row by the administrator.
  void MakePurchase() {
    const velk::testing::StandardBooks& b = server.books();
    server.make().MakeBill({.type = wire::BT_PURCHASE,
                            .relation = b.supplier,
                            .handler = b.handler,
                            .paymentMode = wire::PAY_ON_ACCOUNT,
                            .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 5, "40.00")}});
  }
  void Trigger(CTessaroSheet& sheet, int command) { sheet.findChild<QAction*>(QString::number(command))->trigger(); }
  // The session, its requests now passing `proxy` and given a second to be answered.
  clientui::ClientSession& Through(const velk::testing::HoldingProxy& proxy) {
    session.para.RequestPort = proxy.port();
    session.para.TimeOut = 1;
    return session;
  }
  // The sheet shown on a session whose requests pass a proxy that can fall silent; the
  // server's notices reach it.
  struct ProxiedSheet {
    explicit ProxiedSheet(TessaroSheetTest& t)
        : proxy(t.server.server().requestPort()), notices(t.Through(proxy), TessaroProgram(t.Folder())) {
      sheet.show();
    }
    velk::testing::HoldingProxy proxy;
    CTessaroSheet sheet;
    const clientui::SessionNotices notices;
  };
};

// The page the user left is the page the next start opens: "0" to "6" the pending pages in
// their order, "9" the verified page; a value of no page (a damaged file) opens the first.
TEST_F(TessaroSheetTest, TheRememberedPageOpensAtTheNextStart) {
  struct Case {
    const char* stored;
    int page;
    int written;  // what the opened page writes back
  };
  for (const Case& c : {Case{"0", 0, 0}, Case{"3", 3, 3}, Case{"6", 6, 6}, Case{"9", 7, 9}, Case{"7", 0, 0},
                        Case{"8", 0, 0}, Case{"", 0, 0}, Case{"x9", 0, 0}, Case{"-1", 0, 0}}) {
    SCOPED_TRACE(c.stored);
    billcommon::WriteActivePage(Folder() + "/velk.ini", kTessaroSection, c.stored);
    CTessaroSheet sheet;
    sheet.show();
    EXPECT_EQ(sheet.GetActiveIndex(), c.page);
    EXPECT_EQ(billcommon::ReadActivePage(Folder() + "/velk.ini", kTessaroSection), c.written);
    EXPECT_FALSE(sheet.GetPage(c.page == 0 ? 1 : 0)->IsInitialized());
  }
  EXPECT_EQ(StartPageOf(5), 5);
}

// The title names the user and the server's date; the menu's commands open the password
// dialog and the about box and end the sheet.
TEST_F(TessaroSheetTest, TheTitleAndTheMenuCommands) {
  CTessaroSheet sheet;
  driver.OnNext<CTessaroSheet>([&](DialogAt<CTessaroSheet>& s) {
    EXPECT_EQ(s->windowTitle(), "进销存制单平台[admin 2024-03-04]");
    EXPECT_EQ(s->GetPageCount(), 8);
    EXPECT_EQ(s->GetTabText(7), "已核单据");
    driver.OnNext<CChangePasswordDlg>([](DialogAt<CChangePasswordDlg>& d) {
      EXPECT_EQ(d->windowTitle(), "修改当前用户登录密码");
      d.Click(ui::IDCANCEL);
    });
    Trigger(s.dialog(), ID_CHANGE_MY_PASSWORD);
    driver.OnNext<CAboutDlg>([](DialogAt<CAboutDlg>& d) {
      EXPECT_EQ(d->windowTitle(), "About Tessaro");
      d.Click(ui::IDOK);
    });
    Trigger(s.dialog(), ID_TESSARO_ABOUT);
    Trigger(s.dialog(), ID_TESSARO_QUIT);
  });
  EXPECT_EQ(sheet.DoModal(), 0);
  EXPECT_TRUE(driver.AllDone());
}

// A renewal on 998 that the server did not answer left the timestamp empty, and once the
// server was back every request was refused "时间戳已过期，请重新登录！" until tessaro was
// restarted. The failed renewal is made before the next request: the page's refill on the
// next notice is served.
TEST_F(TessaroSheetTest, ASessionRenewalThatFailsIsMadeBeforeTheNextRequest) {
  CTessaroSheet sheet;
  const clientui::SessionNotices notices(session, TessaroProgram(Folder()));
  sheet.show();
  const std::string before = clientnet::ParaText(session.para.Timestamp);
  ui::DeliverNotice(wire::NOTICE_SESSION);
  EXPECT_TRUE(WaitUntil([&] { return clientnet::ParaText(session.para.Timestamp) != before; }));
  EXPECT_FALSE(clientnet::ParaText(session.para.Timestamp).empty());
  EXPECT_EQ(driver.Messages().Count(), 0);

  server.server().Stop();
  ui::DeliverNotice(wire::NOTICE_SESSION);  // the page's refill fails too: the network's text, once
  EXPECT_TRUE(WaitUntil([&] { return driver.Messages().Count() == 1; }));
  EXPECT_EQ(driver.Messages().Texts().front(), QString::fromUtf8(clientnet::MSG_CONNECT_FAILED));
  server.server().Restart();
  session.para.RequestPort = server.server().requestPort();  // a test server listens anew
  driver.Messages().Clear();
  ui::DeliverNotice(wire::NOTICE_BILLS);
  ui::testing::ProcessEventsFor(300);
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
  EXPECT_FALSE(clientnet::ParaText(session.para.Timestamp).empty());
}

// After a renewal onto a new day (a real midnight does it too) the title and the verified-bill
// page kept the old day, so a bill verified on the new day never showed. They follow the day
// the renewal brings; a date the user chose stays.
TEST_F(TessaroSheetTest, TheTitleAndTheVerifiedBillsFollowTheDayTheRenewalBrings) {
  const velk::testing::StandardBooks& b = server.books();
  billcommon::WriteActivePage(Folder() + "/velk.ini", kTessaroSection, "9");
  CTessaroSheet sheet;
  const clientui::SessionNotices notices(session, TessaroProgram(Folder()));
  sheet.show();
  ASSERT_EQ(sheet.GetActiveIndex(), 7);
  const ui::testing::Controls page(sheet.GetPage(7));
  const auto date = [&](int id) { return page.Get<clientui::CDateCtrlEx>(id)->text(); };
  EXPECT_EQ(sheet.windowTitle(), "进销存制单平台[admin 2024-03-04]");
  page.Get<clientui::CDateCtrlEx>(billcommon::IDC_INVT_FROM_DATE)->setDate(QDate(2024, 3, 1));  // the user's choice
  const int verifiedBefore = page.RowCount(billcommon::IDC_INVT_LIST);

  server.MoveClockTo(clock::At(2024, 3, 5, 9));
  ui::DeliverNotice(wire::NOTICE_SESSION);
  EXPECT_EQ(sheet.windowTitle(), "进销存制单平台[admin 2024-03-05]");
  EXPECT_EQ(date(billcommon::IDC_INVT_FROM_DATE), "2024-03-01");
  EXPECT_EQ(date(billcommon::IDC_INVT_TO_DATE), "2024-03-05");

  server.make().MakeAndVerifyBill({.type = wire::BT_PURCHASE,
                                   .relation = b.supplier,
                                   .handler = b.handler,
                                   .paymentMode = wire::PAY_ON_ACCOUNT,
                                   .rows = {velk::testing::BillLine(wire::ACT_IN, b.area1, b.goods1, 5, "40.00")}},
                                  b.keeper);
  ui::DeliverNotice(wire::NOTICE_BILLS);
  EXPECT_EQ(page.RowCount(billcommon::IDC_INVT_LIST), verifiedBefore + 1);
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// A member added while the maker choice is open appears in it when notice 101 comes: the
// sheet reloads the registered dialog's tree.
TEST_F(TessaroSheetTest, Notice101ReloadsAnOpenMakerChoice) {
  CTessaroSheet sheet;
  sheet.show();
  auto* page = dynamic_cast<CPendingBillPage*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  ui::testing::Controls c(page);
  c.Choose(IDC_PENDING_SCOPE, kScopeOther);
  selectlib::testing::OnNextPopup(driver, [&](selectlib::testing::PopupAt& p) {
    EXPECT_EQ(p.Dump().find("新来丁"), std::string::npos);
    server.make().AddMember("新来丁");
    ui::DeliverNotice(wire::NOTICE_MEMBERS);
    EXPECT_TRUE(WaitUntil([&] { return p.Dump().find("新来丁") != std::string::npos; })) << p.Dump();
    p.Act(selectlib::testing::Press::Cancel);
  });
  c.Click(IDC_PENDING_PICK_MAKER);
  EXPECT_TRUE(driver.AllDone());
}

// A verification sends notices 133, 134 and 135 one after the other. With the request port
// silent tessaro froze and showed a box three times, each refresh waiting out its own
// time-out: notices that come together are one refresh, one time-out and one message.
TEST_F(TessaroSheetTest, NoticesThatComeTogetherCostASilentServerOneTimeOutAndOneMessage) {
  ProxiedSheet p(*this);
  p.proxy.Freeze(true);
  const int before = p.proxy.Connections();
  for (int code : {wire::NOTICE_BILLS, wire::NOTICE_STOCK_VERIFIED, wire::NOTICE_STOCK_VERIFIED_2})
    ui::PostNotice(code);
  ASSERT_TRUE(WaitUntil([&] { return driver.Messages().Count() == 1; }, 8000));
  ui::testing::ProcessEventsFor(1500);  // a second refresh would have timed out by now
  EXPECT_EQ(p.proxy.Connections() - before, 1);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(clientnet::MSG_NO_RESPONSE)});
  p.proxy.Freeze(false);
}

// While a take-back or a save whose answer was lost asked the user what to do, a notice's
// refill went to the silent server: its failure box came up over the question and the list
// behind it was emptied, to stay empty. The failure waits behind the question without a box,
// the rows stay, and once the question is answered the list is refilled from the server,
// which answers again by then.
TEST_F(TessaroSheetTest, ARefillThatFailsBehindAQuestionKeepsTheRowsAndComesOnceItIsAnswered) {
  MakePurchase();
  ProxiedSheet p(*this);
  const ui::testing::Controls page(p.sheet.GetPage(0));
  ASSERT_EQ(page.RowCount(IDC_PENDING_BILL_LIST), 1);

  MakePurchase();  // its notice comes while the question is up
  const QString question = QString::fromUtf8(kTakeBackUnknownText);
  driver.Messages().PushAnswer(ui::IDNO, [&] {
    p.proxy.Freeze(true);
    ui::DeliverNotice(wire::NOTICE_BILLS);
    EXPECT_EQ(page.RowCount(IDC_PENDING_BILL_LIST), 1) << "the rows behind the question went";
    p.proxy.Freeze(false);
  });
  ui::MessageBox(&p.sheet, question, ui::kDefaultCaption, ui::MB_YESNO | ui::MB_ICONQUESTION);
  EXPECT_TRUE(WaitUntil([&] { return page.RowCount(IDC_PENDING_BILL_LIST) == 2; }, 5000))
      << "not refilled once answered";
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), question.toStdString());
}

// A verification's notices that came while the box of their silent refresh was up set off a
// second refresh once it was answered: another time-out, another box (a loaded machine splits
// 133 from 134 and 135). They belong to the refresh that failed: one request, one box, the
// rows kept; and once the server answers a request again, whatever window sent it, the list
// is refilled.
TEST_F(TessaroSheetTest, ARefreshTheSilentServerLeftUnansweredIsMadeOnceTheServerAnswersAgain) {
  MakePurchase();
  ProxiedSheet p(*this);
  const ui::testing::Controls page(p.sheet.GetPage(0));
  ASSERT_EQ(page.RowCount(IDC_PENDING_BILL_LIST), 1);

  MakePurchase();
  p.proxy.Freeze(true);
  const int before = p.proxy.Connections();
  driver.Messages().PushAnswer(ui::IDOK, [] {
    for (int code : {wire::NOTICE_STOCK_VERIFIED, wire::NOTICE_STOCK_VERIFIED_2}) ui::PostNotice(code);
    ui::testing::ProcessEventsFor(2 * ui::kGatherLimitMs);  // due, waiting for the box's answer
  });
  ui::DeliverNotice(wire::NOTICE_BILLS);
  ui::testing::ProcessEventsFor(2000);  // a second refresh would have timed out by now
  EXPECT_EQ(p.proxy.Connections() - before, 1);
  EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(clientnet::MSG_NO_RESPONSE)});
  EXPECT_EQ(page.RowCount(IDC_PENDING_BILL_LIST), 1) << "the rows went";

  p.proxy.Freeze(false);
  std::vector<clientnet::_SAS_BILLROWREC> sales;
  ASSERT_GE(clientnet::RequestBillList(session.para, 0, wire::BT_SALES, 0, &sales).status, 0);
  EXPECT_TRUE(WaitUntil([&] { return page.RowCount(IDC_PENDING_BILL_LIST) == 2; }, 5000))
      << "not refilled once the server answered";
  EXPECT_EQ(driver.Messages().Count(), 1);
}

}  // namespace
}  // namespace velk::bills
