// The warehouse client's sheet against the real server core (in-process, standard books,
// clock pinned at 2024-03-04): a storage-area choice left with Escape (no area, "无", empty
// counts), switching the area from the menu (title, counts, the page shown queries again,
// a cancelled switch keeps the area but recounts), the page stored under "ActivePage", a
// member picker open on a page refreshed on notice 101, each tab counted once per notice, and
// the about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include <fstream>
#include <string>
#include <vector>

#include "clientnet/request_call.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notice_event.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "warehouse/app/about_dlg.h"
#include "warehouse/app/dravel_sheet.h"
#include "warehouse/app/dravel_startup.h"
#include "warehouse/app/select_storage_area_dlg.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/pending_bill_page.h"
#include "wire/notices.h"
#include "wire/requests.h"

namespace velk::warehouse {
namespace {

using ui::testing::Controls;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using ui::testing::WaitUntil;
using velk::testing::BillLine;
using SheetAt = DialogAt<CDravelSheet>;

using ui::Q;

class DravelSheetTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  velk::testing::EstablishedServer server;
  const velk::testing::StandardBooks& b = server.books();
  clientui::ClientSession keeper = clientui::testing::SignInClient(
      server.server().requestPort(), velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '3');
  clientui::testing::InstalledProgram program{keeper, kDravelSection};
  std::string settings = program.SettingsFile();
  DialogDriver driver;

  void Bill(int type, std::vector<wire::BillMakeRow> rows) {
    server.make().MakeBill({.type = type, .relation = b.relation, .handler = b.handler, .rows = std::move(rows)});
  }
  // The storage-area choice answered by `choose` ("" leaves with Escape).
  void AnswerAreaChoice(const char* choose) {
    driver.OnNext<CSelectStorageAreaDlg>([choose](DialogAt<CSelectStorageAreaDlg>& d) {
      if (*choose == 0) {
        d.PressEscape();
        return;
      }
      d.Choose(IDC_STORAGE_AREAS, Q(choose));
      d.PressEnter();
    });
  }
  void Run(CDravelSheet& sheet, std::function<void(SheetAt&)> act) {
    driver.OnNext<CDravelSheet>([&](SheetAt& s) {
      act(s);
      s->EndDialog(0);
    });
    sheet.DoModal();
    EXPECT_TRUE(driver.AllDone());
  }
  static void Command(SheetAt& s, int id) { s->findChild<QAction*>(QString::number(id))->trigger(); }
  static QString Counts(SheetAt& s) {
    QStringList tabs;
    for (int i = 0; i < 7; ++i) tabs << s->GetTabText(i);
    return tabs.join(" ");
  }
};

// Escape at start-up leaves no area: the title says "无" and nothing is counted or listed,
// although bills wait in both areas.
TEST_F(DravelSheetTest, AnAreaChoiceLeftWithEscapeWorksInNoArea) {
  Bill(5, {BillLine(1, b.area1, b.goods3, 1)});
  Bill(5, {BillLine(1, b.area2, b.goods3, 1)});
  CDravelSheet sheet;
  AnswerAreaChoice("");
  sheet.ChooseStorageArea();
  EXPECT_EQ(Dravel().storageAreaId, kNoStorageArea);
  Run(sheet, [&](SheetAt& s) {
    EXPECT_EQ(s->windowTitle(), Q("库管平台[admin 2024-03-04] 当前库区-[无]"));
    EXPECT_EQ(Counts(s), Q("待核购入[0] 待核售出[0] 待核拆并[0] 待核损益[0] 待核受托[0] 待核委托[0] 待核调拨[0]"));
    EXPECT_EQ(Controls(s->GetPage(0)).RowCount(IDC_PENDING_LIST), 0);
  });
}

// From "所有库区" to 二号库 through the menu: a new title, the counts of that area and the
// shown page's rows of that area; a switch left with Escape keeps the area and recounts.
TEST_F(DravelSheetTest, SwitchingTheAreaRetitlesRecountsAndRefillsThePageShown) {
  Bill(5, {BillLine(1, b.area1, b.goods3, 1)});
  Bill(5, {BillLine(1, b.area2, b.goods3, 2), BillLine(1, b.area2, b.goods1, 1)});
  std::ofstream(settings) << "[Dravel]\nActivePage=4\n";
  CDravelSheet sheet;
  AnswerAreaChoice("所有库区");
  sheet.ChooseStorageArea();
  Run(sheet, [&](SheetAt& s) {
    const Controls page(s->GetPage(4));
    EXPECT_EQ(s->GetActiveIndex(), 4);
    EXPECT_EQ(s->windowTitle(), Q("库管平台[admin 2024-03-04] 当前库区-[所有库区]"));
    EXPECT_EQ(s->GetTabText(4), Q("待核受托[3]"));
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 3);

    AnswerAreaChoice("二号库");
    Command(s, ID_SWITCH_STORAGE_AREA);
    EXPECT_EQ(s->windowTitle(), Q("库管平台[admin 2024-03-04] 当前库区-[二号库]"));
    EXPECT_EQ(s->GetTabText(4), Q("待核受托[2]"));
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 2);

    Bill(5, {BillLine(1, b.area2, b.goods2, 1)});  // no notice comes here: the switch recounts
    AnswerAreaChoice("");
    Command(s, ID_SWITCH_STORAGE_AREA);
    EXPECT_EQ(s->windowTitle(), Q("库管平台[admin 2024-03-04] 当前库区-[二号库]"));
    EXPECT_EQ(s->GetTabText(4), Q("待核受托[3]"));
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 3);
  });
}

// "ActivePage" 0 to 10 opens that page; anything else the first.
TEST_F(DravelSheetTest, TheStoredPageOpensAgain) {
  const std::vector<std::pair<std::string, int>> cases = {{"7", 7}, {"10", 10}, {"3", 3}, {"11", 0}, {"", 0}};
  for (const auto& [stored, page] : cases) {
    SCOPED_TRACE(stored);
    std::ofstream(settings) << "[Dravel]\nActivePage=" << stored << "\n";
    CDravelSheet sheet;
    Run(sheet, [page](SheetAt& s) { EXPECT_EQ(s->GetActiveIndex(), page); });
  }
}

// A maker picker open on a page shows a member added meanwhile once notice 101 comes; 120
// and 130 leave it alone.
TEST_F(DravelSheetTest, Notice101RefreshesTheMemberPickerAPageHasOpen) {
  CDravelSheet sheet;
  Run(sheet, [&](SheetAt& s) {
    const Controls page(s->GetPage(0));
    page.Choose(IDC_PENDING_SCOPE, 1);
    selectlib::testing::OnNextPopup(driver, [&](selectlib::testing::PopupAt& p) {
      EXPECT_NE(Dravel().openDialogs.member, nullptr);
      server.make().AddMember("新库管");
      ui::DeliverNotice(wire::NOTICE_BSRL);
      ui::DeliverNotice(wire::NOTICE_INVT);
      ui::testing::ProcessEventsFor(100);
      EXPECT_EQ(p.Dump().find("新库管"), std::string::npos);
      ui::DeliverNotice(wire::NOTICE_MEMBERS);
      EXPECT_TRUE(WaitUntil([&] { return p.Dump().find("新库管") != std::string::npos; })) << p.Dump();
      p.Act(selectlib::testing::Press::Cancel);
    });
    page.Click(IDC_PENDING_PICK_MAKER);
    EXPECT_EQ(Dravel().openDialogs.member, nullptr);
  });
}

// On notices 133 and 998 the sheet counted every tab and each page shown before counted its
// own tab again: request 31181 went out twice for one tab. Every tab, shown or not, is counted
// once per notice.
TEST_F(DravelSheetTest, ANoticeCountsEachPendingTabOnce) {
  Bill(wire::BT_PROFITLOSS, {BillLine(1, b.area1, b.goods1, 1)});
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  keeper.para.RequestPort = proxy.port();
  std::ofstream(settings) << "[Dravel]\nActivePage=3\n";
  CDravelSheet sheet;
  AnswerAreaChoice("一号库");
  sheet.ChooseStorageArea();
  Run(sheet, [&](SheetAt& s) {
    ASSERT_TRUE(s->SetActivePage(0));  // 待核损益 shown, then 待核购入
    int waiting = 1;
    for (const int notice : {wire::NOTICE_BILLS, wire::NOTICE_SESSION}) {
      SCOPED_TRACE(notice);
      Bill(wire::BT_PROFITLOSS, {BillLine(1, b.area1, b.goods2, 1)});
      ++waiting;
      const int before = proxy.Requests(wire::REQ_BILL_PENDING_LIST);
      ui::DeliverNotice(notice);
      EXPECT_EQ(proxy.Requests(wire::REQ_BILL_PENDING_LIST) - before, 7);
      EXPECT_EQ(s->GetTabText(3), Q("待核损益[%1]").arg(waiting));
      EXPECT_EQ(s->GetTabText(0), Q("待核购入[0]"));
    }
  });
}

// While the box of a verification whose answer was lost was up, that verification's notices
// refilled the page through the silent server: a failure box came over it, the page was
// emptied, and it stayed empty with every tab "[?]" until the keeper switched tabs. The
// failure waits behind the box without one of its own, the rows stay, and once the box is
// answered the page and every tab are filled from the server, which answers again by then.
TEST_F(DravelSheetTest, ARefreshThatFailsBehindABoxKeepsTheRowsAndIsMadeOnceItIsAnswered) {
  Bill(wire::BT_PROFITLOSS, {BillLine(1, b.area1, b.goods1, 1)});
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  keeper.para.RequestPort = proxy.port();
  keeper.para.TimeOut = 1;
  std::ofstream(settings) << "[Dravel]\nActivePage=3\n";
  CDravelSheet sheet;
  const clientui::SessionNotices notices(keeper, DravelProgram(settings));
  AnswerAreaChoice("一号库");
  sheet.ChooseStorageArea();
  Run(sheet, [&](SheetAt& s) {
    const Controls page(s->GetPage(3));
    ASSERT_EQ(page.RowCount(IDC_PENDING_LIST), 1);
    Bill(wire::BT_PROFITLOSS, {BillLine(1, b.area1, b.goods2, 1)});
    const QString lost = QString::fromUtf8(clientnet::kAnswerLostText);
    driver.Messages().PushAnswer(ui::IDOK, [&] {
      proxy.Freeze(true);
      ui::DeliverNotices({wire::NOTICE_BILLS, wire::NOTICE_STOCK_VERIFIED, wire::NOTICE_STOCK_VERIFIED_2});
      EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 1) << "the rows behind the box went";
      proxy.Freeze(false);
    });
    ui::MessageBox(s.root(), lost);
    EXPECT_TRUE(WaitUntil([&] { return s->GetTabText(3) == Q("待核损益[2]"); }, 5000)) << Counts(s).toStdString();
    EXPECT_EQ(Counts(s), Q("待核购入[0] 待核售出[0] 待核拆并[0] 待核损益[2] 待核受托[0] 待核委托[0] 待核调拨[0]"));
    EXPECT_EQ(page.RowCount(IDC_PENDING_LIST), 2);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{lost});
  });
}

TEST_F(DravelSheetTest, TheAboutBoxNamesTheProgram) {
  CDravelSheet sheet;
  Run(sheet, [&](SheetAt& s) {
    driver.OnNext<CAboutDlg>([](DialogAt<CAboutDlg>& a) {
      EXPECT_EQ(a->windowTitle(), "About Dravel");
      bool found = false;
      for (QLabel* l : a->findChildren<QLabel*>()) found = found || l->text() == "Dravel Version 1.0";
      EXPECT_TRUE(found);
      a.Click(ui::IDOK);
    });
    Command(s, ID_APP_ABOUT);
  });
}

}  // namespace
}  // namespace velk::warehouse
