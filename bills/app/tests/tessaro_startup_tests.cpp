// Tessaro's start-up (the function its main calls) run offscreen in the test against the
// built kestrune run as a process with the standard books, established the day before so
// that the financial day can move on: the login typed, then the sheet driven as a bill maker
// drives it, with the notices of the server's notification channel.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "billcommon/active_page_setting.h"
#include "billcommon/testing/verified_bills.h"
#include "bills/app/tessaro_sheet.h"
#include "bills/app/tessaro_startup.h"
#include "bills/editors/tests/editor_fixture.h"
#include "bills/pages/invt_bill_page.h"
#include "bills/pages/pending_bill_page.h"
#include "bills/pages/tests/page_fixture.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/ui/login_dlg.h"
#include "server/testing/established_server.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::bills {
namespace {

using namespace testing;
using velk::testing::BillLine;
using SheetAt = ui::testing::DialogAt<CTessaroSheet>;

std::string Yesterday() {
  clock::DateTime today;
  clock::ParseDate(velk::testing::SystemToday(), today);
  return clock::FormatDate(clock::AddDays(today, -1));
}

// Everything the operation log holds, every day's file.
std::string LogText(const QString& folder) {
  std::string all;
  QDirIterator files(folder + "/log", {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile f(files.next());
    if (f.open(QIODevice::ReadOnly)) all += f.readAll().toStdString();
  }
  return all;
}

class TessaroStartupTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  velk::testing::EstablishedProcess server{Yesterday()};
  const velk::testing::StandardBooks& b = server.books();
  QTemporaryDir folder;
  DialogDriver driver{60000};

  void SetUp() override {
    ASSERT_TRUE(server.ok());
    WriteQuitAfterSaveBill(Folder() + "/velk.ini", true);  // a save closes its editor
  }
  std::string Folder() const { return folder.path().toStdString(); }

  // Runs the program: the login as the user types it, then `inSheet` on the sheet, after
  // which the sheet is closed by its menu's "退出 (&Q)".
  void Run(const std::function<void(SheetAt&)>& inSheet) {
    driver.OnNext<clientui::CLoginDlg>([&](DialogAt<clientui::CLoginDlg>& d) {
      d.SetText(clientui::IDC_LOGIN_SERVER, "127.0.0.1");
      d.SetText(clientui::IDC_LOGIN_REQUEST_PORT, QString::number(server.process().requestPort()));
      d.SetText(clientui::IDC_LOGIN_NOTIFY_PORT, QString::number(server.process().notifyPort()));
      d.Type(clientui::IDC_LOGIN_USER, velk::testing::kAdministrator);
      d.Type(clientui::IDC_LOGIN_PASSWORD, velk::testing::kAdministratorPassword);
      d.Click(ui::IDOK);
    });
    driver.OnNext<CTessaroSheet>([&](SheetAt& s) {
      inSheet(s);
      s->findChild<QAction*>(QString::number(ID_TESSARO_QUIT))->trigger();
    });
    EXPECT_EQ(RunClient(TessaroProgram(Folder())), 0);
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(", ").toStdString();
  }

  static CPendingBillPage* PendingPage(SheetAt& s, int index) {
    s->SetActivePage(index);
    return dynamic_cast<CPendingBillPage*>(s->GetPage(index));
  }
  static bool Lists(const CPendingBillPage& page, int type) {
    for (const auto& r : page.Rows())
      if (r.BusinessType == type) return true;
    return false;
  }
  // Waits until the page, refilled by a notice, lists the row id.
  static bool WaitForRow(const CPendingBillPage& page, const std::string& rowId) {
    return ui::testing::WaitUntil([&] {
      for (const auto& r : page.Rows())
        if (r.BillId == rowId) return true;
      return false;
    });
  }
  static int RowOf(const CPendingBillPage& page, const std::string& rowId) {
    for (std::size_t i = 0; i < page.Rows().size(); ++i)
      if (page.Rows()[i].BillId == rowId) return static_cast<int>(i);
    return -1;
  }

  // Fills the open editor with one row of the screws and saves.
  void FillAndSave(EditorAt& d) {
    const BillEditorKind& kind = d->kind();
    if (kind.HasParty())
      PresetParty(d, b.relation, "华东商贸");
    else
      PresetPerson(d, b.handler, "经办甲");
    ChooseArea(d, kind.family == EditorFamily::kAllocation ? "二号库" : "一号库");
    if (kind.family == EditorFamily::kAllocation) ChooseArea(d, "一号库", IDC_BILL_IN_AREA);
    LookUpGoods(driver, d, kScrewPath);
    if (kind.family == EditorFamily::kStock) d.Choose(IDC_BILL_ACTION, 0);
    SetQuantity(d, 2);
    if (kind.family == EditorFamily::kTrade) d.SetText(IDC_BILL_MONEY, "20.00");
    d.Click(IDC_BILL_ADD);
    d.Click(IDC_BILL_SAVE);
  }
};

// Each page's new-bill buttons (the purchase and sales pages have a second one, for the
// turned bills) open the editor of their type; the saved bill's notice refills the page,
// which then lists it as the user's own, as the chosen maker's and among all makers' bills.
// Between them the buttons make a bill of every one of the nine types.
TEST_F(TessaroStartupTest, ABillMadeOnEachPageIsListedUnderEveryScope) {
  std::set<int> made;
  Run([&](SheetAt& s) {
    for (int index = 0; index < 7; ++index) {
      CPendingBillPage* page = PendingPage(s, index);
      ASSERT_NE(page, nullptr);
      SCOPED_TRACE(page->kind().className);
      ui::testing::Controls c(page);
      EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 0);
      std::vector<std::pair<int, NewBillButton>> buttons = {{IDC_PENDING_NEW_BILL, page->kind().newBill}};
      if (page->kind().HasTurnedBill()) buttons.push_back({IDC_PENDING_NEW_TURNED_BILL, page->kind().newTurnedBill});
      std::vector<int> types;
      for (const auto& [id, button] : buttons) {
        const int type = button.editorType;
        SCOPED_TRACE(button.caption);
        driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
          EXPECT_EQ(&d->kind(), EditorKindOf(type));
          FillAndSave(d);
        });
        c.Click(id);
        EXPECT_TRUE(ui::testing::WaitUntil([&] { return Lists(*page, type); }));
        types.push_back(type);
        made.insert(type);
      }
      const auto listsAll = [&] {
        return std::all_of(types.begin(), types.end(), [&](int type) { return Lists(*page, type); });
      };

      c.Choose(IDC_PENDING_SCOPE, kScopeOther);  // no maker chosen yet: nothing listed
      EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 0);
      selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录", "admin"});
      c.Click(IDC_PENDING_PICK_MAKER);
      EXPECT_TRUE(listsAll());
      c.Choose(IDC_PENDING_SCOPE, kScopeAll);
      EXPECT_TRUE(listsAll());
      const QString category = c.CellText(IDC_PENDING_BILL_LIST, 0, 2);
      EXPECT_TRUE(category == QString::fromUtf8(page->kind().categories[0].text) ||
                  category == QString::fromUtf8(page->kind().categories[1].text))
          << category.toStdString();
    }
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
  EXPECT_EQ(made, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(billcommon::ReadActivePage(Folder() + "/velk.ini", kTessaroSection), 6);
}

// A double-click on the second row of a three-row bill takes the whole bill back: deleted on
// the server in one request, three log lines, the editor of its type with its rows, whose
// close box asks before the rows are lost. The consignment-in page writes its lines without
// the blank after the colon.
TEST_F(TessaroStartupTest, TakingABillBackDeletesItLogsItsRowsAndOpensItsEditor) {
  struct Case {
    int pageIndex;
    int type;
    const char* prefix;     // of each of the bill's lines
    const char* firstLine;  // the first row's line after its time
    const BillEditorKind* editor;
  };
  Run([&](SheetAt& s) {
    for (const Case& k :
         {Case{0, wire::BT_PURCHASE, "TS[D-1-1]: ", "TS[D-1-1]: 一号库 螺丝钉 M4 盒 1 10.00 北方工厂 经办甲",
               &kPurchaseReceiptBill},
          Case{4, wire::BT_CONSIGNIN, "TS[D-5-1]:", "TS[D-5-1]:一号库 螺丝钉 M4 盒 1 0.00 华东商贸 经办甲",
               &kConsignInBill}}) {
      SCOPED_TRACE(k.type);
      CPendingBillPage* page = PendingPage(s, k.pageIndex);
      const bool trade = k.type == wire::BT_PURCHASE;
      const std::vector<std::string> ids =
          server.make().MakeBill({.type = k.type,
                                  .relation = trade ? b.supplier : b.relation,
                                  .handler = b.handler,
                                  .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 1, trade ? "10.00" : "0.00"),
                                           BillLine(wire::ACT_IN, b.area1, b.goods2, 2, trade ? "20.00" : "0.00"),
                                           BillLine(wire::ACT_IN, b.area2, b.goods3, 3, trade ? "30.00" : "0.00")}});
      ASSERT_EQ(ids.size(), 3u);
      ASSERT_TRUE(WaitForRow(*page, ids[2]));  // the other session's bill, by its notice

      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
        EXPECT_EQ(&d->kind(), k.editor);
        EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 3);
        std::vector<clientnet::_SAS_BILLROWREC> left;
        clientnet::RequestBillList(NetPara(), 0, k.type, 0, &left);
        EXPECT_TRUE(left.empty()) << "the bill is gone from the server before its editor opens";
        driver.Messages().PushAnswer(ui::IDCANCEL);
        d->close();  // the close box: asked, kept
        EXPECT_TRUE(d->isVisible());
        driver.Messages().PushAnswer(ui::IDOK);
        d->close();
      });
      ui::testing::Controls(page).DoubleClickRow(IDC_PENDING_BILL_LIST, RowOf(*page, ids[1]));
      EXPECT_TRUE(driver.AllDone());
      const std::string log = LogText(folder.path());
      std::size_t at = 0, lines = 0;
      while ((at = log.find(k.prefix, at)) != std::string::npos) ++lines, ++at;
      EXPECT_EQ(lines, 3u) << log;
      EXPECT_NE(log.find(std::string("] ") + k.firstLine + "\n"), std::string::npos) << log;
    }
  });
  EXPECT_EQ(driver.Messages().Texts().count(QString::fromUtf8(kExitTakenBackQuestion)), 4);
}

// A bill the test verifies is listed on the verified page; "整单红票" opens the read-only
// editor, whose save makes a pending red-ink bill listed in red; a second red ink of one of its
// rows ("单行红票") is told of the first, pending, and not made: its save would be refused.
TEST_F(TessaroStartupTest, RedInkBillsAreMadeFromTheVerifiedPage) {
  const std::vector<std::string> verified = billcommon::testing::MakeVerifiedBillsOfThreeTypes(server, wire::PAY_CASH);
  ASSERT_EQ(verified.size(), 2u);
  const std::string number = verified[0].substr(0, 12);
  Run([&](SheetAt& s) {
    s->setWindowState(Qt::WindowNoState);  // a screen's width for the pictures
    s->resize(1280, 480);
    s->SetActivePage(7);
    auto* page = dynamic_cast<CInvtBillPage*>(s->GetPage(7));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Rows().size(), 6u);
    EXPECT_EQ(page->Rows()[0].BillId, verified[0]);
    auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(billcommon::IDC_INVT_LIST);
    for (int row : {2, 4}) {  // split/merge and allocation: whole bills only
      EXPECT_TRUE(RightClickRow(list, row, [](QMenu& menu) {
        EXPECT_FALSE(MenuCommand(menu, ID_RED_INK_SINGLE_ROW)->isEnabled());
        menu.close();
      }));
    }
    EXPECT_TRUE(RightClickRow(list, 1, [&](QMenu& menu) {
      QMenu* redInk = menu.findChild<QMenu*>();
      menu.setActiveAction(redInk->menuAction());
      redInk->popup(menu.mapToGlobal(menu.actionGeometry(redInk->menuAction()).topRight()));
      ScreenshotWithMenus(s.root(), "tessaro_verified_page_menu");
      menu.close();
    }));
    // The reversal of the whole bill, then one more of its first row alone.
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      EXPECT_TRUE(d->IsReadOnly());
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
      EXPECT_EQ(d.Text(IDC_BILL_SUMMARY), QString::fromStdString("冲" + number + "号单"));
      d.Click(IDC_BILL_SAVE);
    });
    EXPECT_TRUE(RightClickRow(list, 1, [&](QMenu& menu) { ChooseCommand(menu, ID_RED_INK_WHOLE_BILL); }));
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(", ").toStdString();
    EXPECT_TRUE(RightClickRow(list, 0, [&](QMenu& menu) { ChooseCommand(menu, ID_RED_INK_SINGLE_ROW); }));

    CPendingBillPage* purchases = PendingPage(s, 0);
    ASSERT_TRUE(ui::testing::WaitUntil([&] { return purchases->Rows().size() == 2; }));
    auto* pending = ui::testing::Controls(purchases).Get<clientui::CListCtrlEx>(IDC_PENDING_BILL_LIST);
    for (int row = 0; row < 2; ++row) {
      ui::COLORREF color = 0;
      EXPECT_TRUE(pending->GetCellTextColor(8, row, color) && color == clientnet::kRedColor) << row;
      EXPECT_TRUE(pending->GetCellTextColor(10, row, color) && color == clientnet::kRedColor) << row;
    }
    EXPECT_EQ(pending->GetItemText(0, 8), "-5");
    EXPECT_EQ(pending->GetItemText(0, 10), "-100.00");
    EXPECT_EQ(pending->GetItemText(1, 12), QString::fromStdString("冲" + number + "号单"));
    s->resize(1500, 480);  // wide enough for the money columns
    s.SaveScreenshot("tessaro_pending_red_rows");
  });
  // The save says where the red-ink bill waits for its verification; the second is told of it.
  const QString saved = QString::fromUtf8(kRedInkSavedText).arg("商品采购");
  ASSERT_EQ(driver.Messages().Count(), 2) << driver.Messages().Texts().join("|").toStdString();
  EXPECT_EQ(driver.Messages().Texts()[0], saved);
  EXPECT_TRUE(driver.Messages().Texts()[1].startsWith(QString::fromUtf8(kRedInkPendingText).section("%1", 0, 0)));
}

// After the financial day moves on (99998, notice 998) the sheet signs in anew, so the
// refills that follow succeed; notice 133 of another session's bill refills the active page
// and leaves a hidden page as it was until it is shown.
TEST_F(TessaroStartupTest, NoticesRefillTheActivePageAndTheSessionOutlivesTheNextFinancialDay) {
  Run([&](SheetAt& s) {
    CPendingBillPage* sales = PendingPage(s, 1);
    CPendingBillPage* purchases = PendingPage(s, 0);
    const auto purchase = [&](const char* money) {
      return server.make().MakeBill({.type = wire::BT_PURCHASE,
                                     .relation = b.supplier,
                                     .handler = b.handler,
                                     .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 1, money)}});
    };

    const std::string before = clientnet::ParaText(NetPara().Timestamp);
    clientui::ClientSession other = SignInBillClient(server.process().requestPort(), velk::testing::kAdministrator,
                                                     velk::testing::kAdministratorPassword);
    std::string sysDate, finDate, timestamp;
    ASSERT_EQ(clientnet::RequestNextFinDay(other.para, other.para.MemberId, &sysDate, &finDate, &timestamp).status, 1);
    EXPECT_TRUE(ui::testing::WaitUntil([&] { return clientnet::ParaText(NetPara().Timestamp) != before; }));
    EXPECT_EQ(FinDate(), finDate);
    ASSERT_EQ(server.admin().Login(), 1);

    const std::vector<std::string> first = purchase("10.00");
    ASSERT_TRUE(WaitForRow(*purchases, first[0]));
    const std::vector<std::string> sale =
        server.make().MakeBill({.type = wire::BT_SALES,
                                .relation = b.relation,
                                .handler = b.handler,
                                .rows = {BillLine(wire::ACT_OUT, b.area1, b.goods1, 1, "9.00")}});
    const std::vector<std::string> second = purchase("20.00");
    ASSERT_TRUE(WaitForRow(*purchases, second[0]));
    EXPECT_TRUE(sales->Rows().empty()) << "a hidden page waits until it is shown";
    PendingPage(s, 1);
    ASSERT_EQ(sales->Rows().size(), 1u);
    EXPECT_EQ(sales->Rows()[0].BillId, sale[0]);
  });
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

}  // namespace
}  // namespace velk::bills
