// dravel's start-up (what its main runs) in the test process against the real server core on
// a pinned clock, with the session's time-out at one second: what the keeper sees when the
// server's day moves on, when the server is restarted under an open program, and when the
// server hangs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "clientnet/net_transact.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "clientnet/ui/login_dlg.h"
#include "platform/clock/test_time.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "warehouse/app/dravel_sheet.h"
#include "warehouse/app/dravel_startup.h"
#include "warehouse/app/select_storage_area_dlg.h"
#include "warehouse/pages/pending_bill_page.h"
#include "warehouse/pages/report_sheet_page.h"
#include "warehouse/verify/verify_bill_dlg.h"

namespace velk::warehouse {
namespace {

using ui::testing::Controls;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using ui::testing::WaitUntil;
using velk::testing::BillLine;
using SheetAt = DialogAt<CDravelSheet>;

constexpr int kProfitLossPage = 3;
constexpr int kStockSheetPage = 8;

class DravelSessionTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  velk::testing::EstablishedServer server;  // 2024-03-04 09:00
  const velk::testing::StandardBooks& b = server.books();
  velk::testing::HoldingProxy proxy{server.server().requestPort()};
  QTemporaryDir folder;
  std::string settings = folder.path().toStdString() + "/velk.ini";
  DialogDriver driver;

  // A profit/loss bill of one row waiting in 一号库; its row ids.
  std::vector<std::string> PendingBill(int quantity = 1) {
    return server.make().MakeBill(
        {.type = wire::BT_PROFITLOSS, .handler = b.handler, .rows = {BillLine(1, b.area1, b.goods1, quantity)}});
  }
  // dravel signed in through the proxy (which passes everything on until it is told
  // otherwise), working in 一号库 on the page `page`; `act` runs on the sheet.
  void RunDravel(int page, const std::function<void(SheetAt&, clientui::ClientSession&)>& act) {
    std::ofstream(settings) << "[Dravel]\nActivePage=" << page << "\n";
    driver.OnNext<clientui::CLoginDlg>([this](auto& d) {
      d.SetText(clientui::IDC_LOGIN_SERVER, "127.0.0.1");
      d.SetText(clientui::IDC_LOGIN_REQUEST_PORT, QString::number(proxy.port()));
      d.SetText(clientui::IDC_LOGIN_NOTIFY_PORT, QString::number(server.server().notifyPort()));
      d.SetText(clientui::IDC_LOGIN_USER, velk::testing::kAdministrator);
      d.SetText(clientui::IDC_LOGIN_PASSWORD, velk::testing::kAdministratorPassword);
      d.Click(ui::IDOK);
    });
    driver.OnNext<CSelectStorageAreaDlg>([](auto& d) {
      d.Choose(IDC_STORAGE_AREAS, QStringLiteral("一号库"));
      d.PressEnter();
    });
    clientui::ClientProgram program = DravelProgram(settings);
    clientui::ClientSession* session = nullptr;
    const auto makeSheet = program.makeMainWindow;
    program.makeMainWindow = [&](clientui::ClientSession& s) {
      s.para.TimeOut = 1;
      session = &s;
      return makeSheet(s);
    };
    driver.OnNext<CDravelSheet>([&](SheetAt& s) {
      EXPECT_TRUE(WaitUntil([&] { return !server.server().notify().Clients().empty(); }));
      act(s, *session);
      s->EndDialog(0);
    });
    EXPECT_EQ(clientui::RunClient(program), 0);
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  }
  QString Messages() { return driver.Messages().Texts().join("|"); }
};

// On seven days dravel's active page, an open verification dialog and the stock sheet
// queried on 998 with the old day's session stamp: "时间戳已过期，请重新登录！" once per query
// and emptied lists. The session is renewed before any of them hears of the new day.
TEST_F(DravelSessionTest, ANewDayRenewsTheSessionBeforeThePagesAndTheOpenDialogQuery) {
  PendingBill();
  RunDravel(kProfitLossPage, [&](SheetAt& s, clientui::ClientSession& session) {
    const Controls page(s->GetPage(kProfitLossPage));
    ASSERT_EQ(page.RowCount(IDC_PENDING_LIST), 1);
    driver.OnNext<CVerifyBillDlg>([&](DialogAt<CVerifyBillDlg>& d) {
      ASSERT_EQ(d.RowCount(IDC_VERIFY_DETAILS), 1);
      server.MoveClockTo(clock::At(2024, 3, 5));  // the server's first request of the day posts 998
      EXPECT_TRUE(WaitUntil([&] { return session.sysDate == "2024-03-05"; }));
      ui::testing::ProcessEventsFor(300);
      EXPECT_EQ(d.RowCount(IDC_VERIFY_DETAILS), 1);
      d.Click(IDC_VERIFY_EXIT);
    });
    page.DoubleClickRow(IDC_PENDING_LIST, 0);
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 1);
    EXPECT_EQ(s->GetTabText(kProfitLossPage), "待核损益[1]");

    ASSERT_TRUE(s->SetActivePage(kStockSheetPage));
    const Controls stock(s->GetPage(kStockSheetPage));
    stock.Get<selectlib::CSelectIdCtrl>(IDC_REPORT_GOODS)
        ->SetCurSelectedId(selectlib::IDTYPE_GOODS, b.goods1, 32, "螺丝钉");
    const int rows = stock.RowCount(IDC_REPORT_LIST);
    ASSERT_GT(rows, 0);
    server.MoveClockTo(clock::At(2024, 3, 6));
    EXPECT_TRUE(WaitUntil([&] { return session.sysDate == "2024-03-06"; }));
    ui::testing::ProcessEventsFor(300);
    EXPECT_EQ(stock.RowCount(IDC_REPORT_LIST), rows);
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << Messages().toStdString();
}

// After midnight the report pages' pickers offered nothing but their directories: each kept
// the connection record it was given when its page opened, and its fetches went out with the
// old day's session stamp and were refused. A picker opened on the new day lists the records.
TEST_F(DravelSessionTest, ThePickersOfTheReportPagesListTheRecordsOnANewDay) {
  constexpr int kConsignInSheetPage = 9;
  struct Case {
    int page;
    int picker;
    const char* record;
  };
  const Case cases[] = {
      {kStockSheetPage, IDC_REPORT_GOODS, "螺丝钉"},
      {kConsignInSheetPage, IDC_REPORT_GOODS, "螺丝钉"},
      {kConsignInSheetPage, IDC_REPORT_RELATION, "华东商贸"},
  };
  RunDravel(kStockSheetPage, [&](SheetAt& s, clientui::ClientSession& session) {
    for (const Case& c : cases) ASSERT_TRUE(s->SetActivePage(c.page)) << c.page;  // each page opens on day one
    server.MoveClockTo(clock::At(2024, 3, 5));
    ASSERT_TRUE(WaitUntil([&] { return session.sysDate == "2024-03-05"; }));
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "page " << c.page << ", picker " << c.picker);
      ASSERT_TRUE(s->SetActivePage(c.page));
      std::string tree;
      selectlib::testing::OnNextPopup(driver, [&](selectlib::testing::PopupAt& p) {
        tree = p.Dump();
        p.Act(selectlib::testing::Press::Cancel);
      });
      Controls(s->GetPage(c.page)).Get<selectlib::CSelectIdCtrl>(c.picker)->showPopup();
      EXPECT_NE(tree.find(c.record), std::string::npos) << tree;
    }
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << Messages().toStdString();
}

// After a renewal onto a new day (a real midnight does it too) dravel's title and the stock
// sheet's end date kept the old day, so stock moved on the new day never showed. They follow
// the day the renewal brings.
TEST_F(DravelSessionTest, TheTitleAndTheStockSheetsEndDateFollowTheDayTheRenewalBrings) {
  RunDravel(kStockSheetPage, [&](SheetAt& s, clientui::ClientSession& session) {
    const Controls stock(s->GetPage(kStockSheetPage));
    const auto date = [&](int id) { return stock.Get<clientui::CDateCtrlEx>(id)->text(); };
    EXPECT_EQ(s->windowTitle(), "库管平台[admin 2024-03-04] 当前库区-[一号库]");
    EXPECT_EQ(date(IDC_REPORT_END_DATE), "2024-03-04");
    server.MoveClockTo(clock::At(2024, 3, 5));  // the server's first request of the day posts 998
    ASSERT_TRUE(WaitUntil([&] { return session.sysDate == "2024-03-05"; }));
    EXPECT_TRUE(WaitUntil([&] { return date(IDC_REPORT_END_DATE) == "2024-03-05"; }));
    EXPECT_EQ(date(IDC_REPORT_START_DATE), "2024-03-01");
    EXPECT_EQ(s->windowTitle(), "库管平台[admin 2024-03-05] 当前库区-[一号库]");
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << Messages().toStdString();
}

// A bill verified a second after a restart still showed as pending twelve seconds later, and
// a server restarted on a new day left dravel refused on every request: the notices of the
// restart went to nobody. Registering again renews the session and refreshes the pages.
TEST_F(DravelSessionTest, AServerRestartedUnderTheOpenProgramIsCaughtUpWith) {
  const std::vector<std::string> bill = PendingBill();
  RunDravel(kProfitLossPage, [&](SheetAt& s, clientui::ClientSession& session) {
    const Controls page(s->GetPage(kProfitLossPage));
    ASSERT_EQ(page.RowCount(IDC_PENDING_LIST), 1);
    server.server().Restart();
    server.make().VerifyBill(bill, b.keeper);  // its notices reach nobody yet
    EXPECT_TRUE(WaitUntil([&] { return page.RowCount(IDC_PENDING_LIST) == 0; }, 5000)) << "still pending";
    EXPECT_TRUE(WaitUntil([&] { return s->GetTabText(kProfitLossPage) == "待核损益[0]"; }, 1000));

    server.server().Stop();
    clock::PinClock(clock::At(2024, 3, 5));
    server.server().Restart();
    server.MoveClockTo(clock::At(2024, 3, 5));  // the first request of the new day: its 998 reaches nobody
    PendingBill(2);
    EXPECT_TRUE(WaitUntil([&] { return page.RowCount(IDC_PENDING_LIST) == 1; }, 5000)) << "not refreshed";
    EXPECT_TRUE(WaitUntil([&] { return session.sysDate == "2024-03-05"; }, 5000));
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << Messages().toStdString();
}

// A hung server froze dravel for 80 s: one notice 133 set off eight requests one after
// another, each waiting out its time-out. The refresh stops at the first request the server
// does not answer and says so once, also with a verification dialog open.
TEST_F(DravelSessionTest, AHungServerCostsOneTimeOutAndOneMessagePerRefresh) {
  PendingBill();
  RunDravel(kProfitLossPage, [&](SheetAt& s, clientui::ClientSession&) {
    const Controls page(s->GetPage(kProfitLossPage));
    ASSERT_EQ(page.RowCount(IDC_PENDING_LIST), 1);
    driver.OnNext<CVerifyBillDlg>([&](DialogAt<CVerifyBillDlg>& d) {
      proxy.Freeze(true);
      const int before = proxy.Connections();
      PendingBill(3);  // straight to the server: its 133 reaches dravel, which asks the frozen proxy
      ASSERT_TRUE(WaitUntil([&] { return driver.Messages().Count() == 1; }, 8000)) << Messages().toStdString();
      ui::testing::ProcessEventsFor(300);
      EXPECT_EQ(proxy.Connections() - before, 1);
      EXPECT_EQ(Messages(), QString::fromUtf8(clientnet::MSG_NO_RESPONSE));
      proxy.Freeze(false);
      d.Click(IDC_VERIFY_EXIT);
    });
    page.DoubleClickRow(IDC_PENDING_LIST, 0);
  });
}

// A verification sends notices 133, 134 and 135. With the request port silent, dravel froze
// and showed a box three times, one time-out after another (three boxes at once when the
// port reset), and the tabs then read "[-1]": the three notices are one refresh, one
// time-out, one message, a tab without a count says "[?]", and the rows listed stay.
TEST_F(DravelSessionTest, AVerificationsThreeNoticesAreOneRefreshWithOneTimeOutAndOneMessage) {
  const std::vector<std::string> bill = PendingBill();
  RunDravel(kProfitLossPage, [&](SheetAt& s, clientui::ClientSession&) {
    const Controls page(s->GetPage(kProfitLossPage));
    ASSERT_EQ(page.RowCount(IDC_PENDING_LIST), 1);
    proxy.Freeze(true);
    const int before = proxy.Connections();
    server.make().VerifyBill(bill, b.keeper);  // straight to the server: 133, 134, 135
    ASSERT_TRUE(WaitUntil([&] { return driver.Messages().Count() == 1; }, 8000)) << Messages().toStdString();
    ui::testing::ProcessEventsFor(1500);  // a second refresh would have timed out by now
    EXPECT_EQ(proxy.Connections() - before, 1);
    EXPECT_EQ(Messages(), QString::fromUtf8(clientnet::MSG_NO_RESPONSE));
    for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(s->GetTabText(tab), s->GetPage(tab)->Caption() + "[?]") << tab;
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 1);
    proxy.Freeze(false);
  });
}

// The first showing of a pending tab asked for its count and then for its list: two
// time-outs (21.5 s) against a silent server, and the tab then read "[0]". It asks once.
TEST_F(DravelSessionTest, TheFirstShowingOfAPendingTabAsksTheSilentServerOnce) {
  PendingBill();
  RunDravel(0, [&](SheetAt& s, clientui::ClientSession&) {
    proxy.Freeze(true);
    const int before = proxy.Connections();
    ASSERT_TRUE(s->SetActivePage(kProfitLossPage));
    EXPECT_EQ(proxy.Connections() - before, 1);
    EXPECT_EQ(Messages(), QString::fromUtf8(clientnet::MSG_NO_RESPONSE));
    EXPECT_EQ(s->GetTabText(kProfitLossPage), "待核损益[?]");
    proxy.Freeze(false);
    driver.Messages().Clear();
    ASSERT_TRUE(s->SetActivePage(0));
    ASSERT_TRUE(s->SetActivePage(kProfitLossPage));
    EXPECT_EQ(s->GetTabText(kProfitLossPage), "待核损益[1]");
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << Messages().toStdString();
}

struct SilentSwitch {
  const char* name;
  bool answersWhileChoosing;  // the server answers again before the user has chosen
  int connections;            // requests that reached the answer holder
  int boxes;
  const char* tabText;
};

// The storage-area switch against a silent server listed "所有库区" alone without a word and
// then waited again for the counts: the list's failure is said. The switch's refresh begins
// once the area is chosen: begun before the choice, it carried the list's failure over the
// time the user took, and a server that answered again by then was never asked for the
// counts and the list, leaving the tabs without counts and the page empty without a word.
TEST_F(DravelSessionTest, AStorageAreaSwitchRefreshesForTheAreaChosenWhateverTheListOfAreasMet) {
  const SilentSwitch cases[] = {
      {"silent throughout: the list and the counts each wait once", false, 2, 2, "待核损益[?]"},
      {"answering again while the user chooses", true, 9, 1, "待核损益[1]"},  // the list, 7 counts, the page
  };
  PendingBill();
  for (const SilentSwitch& c : cases) {
    SCOPED_TRACE(c.name);
    driver.Messages().Clear();
    RunDravel(kProfitLossPage, [&](SheetAt& s, clientui::ClientSession&) {
      proxy.Freeze(true);
      const int before = proxy.Connections();
      QStringList offered;
      driver.OnNext<CSelectStorageAreaDlg>([&](DialogAt<CSelectStorageAreaDlg>& d) {
        EXPECT_EQ(Messages(), QString::fromUtf8(clientnet::MSG_NO_RESPONSE));
        for (int i = 0; i < d.Get<QComboBox>(IDC_STORAGE_AREAS)->count(); ++i)
          offered << d.Get<QComboBox>(IDC_STORAGE_AREAS)->itemText(i);
        if (c.answersWhileChoosing) proxy.Freeze(false);
        d.Choose(IDC_STORAGE_AREAS, QStringLiteral("所有库区"));
        d.PressEnter();
      });
      s->OnSwitchStorageArea();
      EXPECT_EQ(offered, QStringList{QStringLiteral("所有库区")});
      EXPECT_EQ(proxy.Connections() - before, c.connections);
      EXPECT_EQ(driver.Messages().Count(), c.boxes) << Messages().toStdString();
      EXPECT_EQ(s->GetTabText(kProfitLossPage), QString::fromUtf8(c.tabText));
      EXPECT_EQ(Controls(s->GetPage(kProfitLossPage)).RowCount(IDC_PENDING_LIST), c.answersWhileChoosing ? 1 : 0);
      proxy.Freeze(false);
    });
  }
}

}  // namespace
}  // namespace velk::warehouse
