// The verified-bill page against the real server with the standard books and verified bills
// of three types: what the bill client's page lists and when it queries, the context menu of
// red-ink bills and the page combo.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "billcommon/active_page_setting.h"
#include "billcommon/testing/verified_bills.h"
#include "bills/editors/tests/editor_fixture.h"
#include "bills/pages/invt_bill_page.h"
#include "bills/shell/tessaro_context.h"
#include "clientnet/net_transact.h"
#include "clientnet/ui/date_ctrl_ex.h"
#include "page_fixture.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/notice_event.h"
#include "server/testing/books_builder.h"
#include "server/testing/established_server.h"
#include "wire/codes.h"
#include "wire/notices.h"

namespace velk::bills {
namespace {

using namespace testing;
using namespace billcommon;
using velk::testing::BillLine;

class InvtBillPageTest : public EditorOnServerTest {
 protected:
  const velk::testing::StandardBooks& b = books;

  void SetUp() override { billcommon::testing::MakeVerifiedBillsOfThreeTypes(server, wire::PAY_ON_ACCOUNT); }

  std::string Setting(const char* section) const {
    return ini::IniFile(client.program.SettingsFile()).GetString(section, kActivePageKey);
  }
};

QString DateText(const ui::testing::Controls& c, int id) { return c.Get<clientui::CDateCtrlEx>(id)->text(); }

std::vector<int> TypesOf(const CInvtBillPage& page) {
  std::vector<int> types;
  for (const auto& r : page.Rows()) types.push_back(r.BusinessType);
  return types;
}

// The bill client's page lists the day's verified rows of every area as soon as it is shown,
// narrows them by type (index 7 lists allocations), keeps them while only the maker scope
// changes, and lists the chosen maker's once one is chosen.
TEST_F(InvtBillPageTest, TheBillClientsPageListsByTypeAndMakerAndRemembersItself) {
  auto* page = new CInvtBillPage;
  SheetOfPages host({page});
  ui::testing::Controls c(page);
  EXPECT_EQ(TypesOf(*page), (std::vector<int>{1, 1, 3, 3, 9, 9}));
  EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 6);
  EXPECT_EQ(c.CellText(IDC_INVT_LIST, 0, 0).size(), 16);  // 12-character number, "-", row
  EXPECT_EQ(c.CellText(IDC_INVT_LIST, 0, 14), "admin");   // the server's verifier: who signed 32101
  EXPECT_EQ(DateText(c, IDC_INVT_FROM_DATE), "2024-03-04");
  EXPECT_EQ(Setting("Tessaro"), "9");

  c.Choose(IDC_INVT_TYPE, 7);
  EXPECT_EQ(TypesOf(*page), (std::vector<int>{9, 9}));
  c.Choose(IDC_INVT_TYPE, 0);

  EXPECT_FALSE(c.Get<QWidget>(IDC_INVT_PICK_MAKER)->isVisible());
  c.Choose(IDC_INVT_SCOPE, 1);  // "其他制单": the maker controls, no query
  EXPECT_TRUE(c.Get<QWidget>(IDC_INVT_PICK_MAKER)->isVisible());
  EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 6);
  ui::DeliverNotice(133);  // the next query has no maker: the list empties, nothing is sent
  EXPECT_TRUE(ui::testing::WaitUntil([&] { return c.RowCount(IDC_INVT_LIST) == 0; }));

  selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录", "admin"});
  c.Click(IDC_INVT_PICK_MAKER);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 6);
  EXPECT_EQ(c.Get<QListWidget>(IDC_INVT_MAKER_LIST)->count(), 1);
  EXPECT_EQ(Tessaro().openDialogs.member, nullptr);
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// A period that holds nothing answers page 0 of 0: the combo is left empty, and the next
// query asks for page 0, which the server serves as page 1. A query the server cannot answer
// shows the network's text and leaves the single page "1".
TEST_F(InvtBillPageTest, ThePageComboFollowsEachAnswer) {
  auto* page = new CInvtBillPage;
  SheetOfPages host({page});
  ui::testing::Controls c(page);
  auto* pages = c.Get<QComboBox>(IDC_INVT_PAGE);
  EXPECT_EQ(pages->count(), 1);
  EXPECT_EQ(pages->currentText(), "1");

  c.Get<clientui::CDateCtrlEx>(IDC_INVT_FROM_DATE)->setDate(QDate(2023, 12, 5));  // the user's change
  EXPECT_EQ(DateText(c, IDC_INVT_TO_DATE), "2023-12-31");
  EXPECT_EQ(pages->count(), 0) << "nothing verified in December";
  EXPECT_EQ(pages->currentIndex(), -1);
  c.Get<clientui::CDateCtrlEx>(IDC_INVT_TO_DATE)->setDate(QDate(2024, 3, 4));
  EXPECT_EQ(DateText(c, IDC_INVT_FROM_DATE), "2024-03-01");
  EXPECT_EQ(page->Rows().size(), 6u);
  EXPECT_EQ(pages->count(), 1);
  EXPECT_EQ(pages->currentIndex(), 0);

  server.server().Stop();
  c.Choose(IDC_INVT_TYPE, 1);
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_TRUE(driver.Messages().Texts().front().startsWith("网络通讯"))
      << driver.Messages().Texts().join("|").toStdString();
  EXPECT_EQ(c.RowCount(IDC_INVT_LIST), 0);
  EXPECT_EQ(pages->count(), 1);
  EXPECT_EQ(pages->currentText(), "1");
}

// The right click picks the row under the pointer; a split/merge or allocation row may only
// be reversed as a whole bill; a click below the rows opens nothing.
TEST_F(InvtBillPageTest, TheContextMenuActsOnTheRowUnderThePointer) {
  auto* page = new CInvtBillPage;
  SheetOfPages host({page});
  auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(IDC_INVT_LIST);
  struct Case {
    int row;
    bool single;
  };
  for (const Case& k : {Case{1, true}, Case{2, false}, Case{5, false}}) {
    SCOPED_TRACE(k.row);
    const bool opened = RightClickRow(list, k.row, [&](QMenu& menu) {
      EXPECT_EQ(list->GetSelectedItem(), k.row);
      ASSERT_NE(MenuCommand(menu, ID_RED_INK_SINGLE_ROW), nullptr);
      EXPECT_EQ(MenuCommand(menu, ID_RED_INK_SINGLE_ROW)->isEnabled(), k.single);
      EXPECT_TRUE(MenuCommand(menu, ID_RED_INK_WHOLE_BILL)->isEnabled());
      menu.close();
    });
    EXPECT_TRUE(opened);
  }
  EXPECT_FALSE(RightClickRow(list, -1, [](QMenu& menu) { menu.close(); }));
}

// "整单红票" on the second row of the purchase opens the read-only purchase editor with both
// rows negated; its save makes the pending red-ink bill. The editor closed on its save without a
// word, back on this page, which lists the red-ink bill only once it is verified: the page says
// that it waits for verification and on which page it is listed meanwhile.
TEST_F(InvtBillPageTest, AWholeBillRedInkOpensTheReadOnlyEditorWithTheBillsRowsNegated) {
  auto* page = new CInvtBillPage;
  SheetOfPages host({page});
  auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(IDC_INVT_LIST);
  const std::string number = page->Rows()[0].BillId.substr(0, 12);
  driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
    EXPECT_EQ(&d->kind(), &kPurchaseReceiptBill);
    EXPECT_TRUE(d->IsReadOnly());
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
    EXPECT_EQ(d.Text(IDC_BILL_SUMMARY), QString::fromStdString("冲" + number + "号单"));
    d.Click(IDC_BILL_SAVE);
  });
  EXPECT_TRUE(RightClickRow(list, 1, [](QMenu& menu) { ChooseCommand(menu, ID_RED_INK_WHOLE_BILL); }));
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(),
            QString::fromUtf8(kRedInkSavedText).arg("商品采购").toStdString());
  std::vector<clientnet::_SAS_BILLROWREC> pending;
  ASSERT_EQ(clientnet::RequestBillList(client.session.para, 0, wire::BT_PURCHASE, 0, &pending).status, 2);
  EXPECT_EQ(pending[0].Amount, -5);
  EXPECT_EQ(pending[0].SumofMoney, "-100.00");
  EXPECT_EQ(pending[1].Amount, -2);
  EXPECT_EQ(pending[1].ReverseId, number + "002");
  EXPECT_EQ(pending[1].Remark, "冲" + number + "002号");
}

// A red-ink bill of a row saved at another desk while this user's red-ink editor of the row was
// open: the save was refused "原单据已经被冲销过，不能多次冲销！", which the row is not until that
// bill is verified. The refusal says that a red-ink bill of the row waits for its verification,
// its number and its maker (制单乙), the rows kept and nothing stored; 红票 of the row afterwards
// says the same on the verified page, and no editor opens.
TEST_F(InvtBillPageTest, ARedInkBillWaitingFromAnotherDeskIsSaidToWaitAndWhose) {
  // 制单乙 of the standard books gets a login and signs in at another desk (the test server's
  // own sign-in as 制单乙 is refused once the accounts are established, and is not used).
  server.server().SignInAsAdministrator("制单乙", "pw2");
  velk::testing::ServerSession clerk(server.server().requestPort(), "制单乙", "pw2", '2');
  ASSERT_EQ(clerk.Login(), 1) << clerk.lastMessage();
  auto* page = new CInvtBillPage;
  SheetOfPages host({page});
  auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(IDC_INVT_LIST);
  const clientnet::_SAS_STOCKBILLREC reversed = page->Rows()[0];
  std::string waiting;
  driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
    const std::vector<std::string> made =
        velk::testing::BooksBuilder(clerk).MakeBill({.type = wire::BT_PURCHASE,
                                                     .relation = b.supplier,
                                                     .handler = b.handler,
                                                     .paymentMode = wire::PAY_ON_ACCOUNT,
                                                     .rows = {BillLine(wire::ACT_IN, reversed.SubId, reversed.InvtId,
                                                                       -reversed.Amount, "-100.00", reversed.BillId)}});
    ASSERT_EQ(made.size(), 1u);
    waiting = made[0].substr(0, 11);
    driver.Messages().PushAnswer(ui::IDOK);
    d.Click(IDC_BILL_SAVE);
    EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);  // refused: the rows kept
    driver.Messages().PushAnswer(ui::IDOK);
    d.Click(IDC_BILL_EXIT);
  });
  EXPECT_TRUE(RightClickRow(list, 1, [](QMenu& menu) { ChooseCommand(menu, ID_RED_INK_WHOLE_BILL); }));
  EXPECT_TRUE(driver.AllDone());
  EXPECT_TRUE(RightClickRow(list, 0, [](QMenu& menu) { ChooseCommand(menu, ID_RED_INK_SINGLE_ROW); }));

  const QString waits = QString::fromUtf8(kRedInkPendingText).arg(QString::fromStdString(waiting), "制单乙");
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(),
            QStringList({waits, QString::fromUtf8(kExitQuestion), waits}).join("|").toStdString());
  std::vector<clientnet::_SAS_BILLROWREC> pending;
  ASSERT_EQ(clientnet::RequestBillList(client.session.para, 0, wire::BT_PURCHASE, 0, &pending).status, 1);
  EXPECT_EQ(pending[0].MakerName, "制单乙");
}

// A notice handled while the context menu is open queries the page again. The command chosen
// afterwards used to act on the row index taken before the menu: after a refill that failed
// (server stopped, sign-in refused) the list was empty, and "整单红票" walked that empty list
// (SIGSEGV) while "单行红票" sent an empty reversal. Now a row gone means nothing happens, and
// a row still listed after the refill is the one reversed; a refill that failed keeps the
// rows, so the command is tried on its row and says its own failure.
TEST_F(InvtBillPageTest, ACommandChosenAfterANoticeRefilledTheListActsOnlyOnTheRowStillListed) {
  struct Case {
    const char* name;
    int command;
    std::function<void()> meanwhile;  // before the notice, while the menu is open
    QStringList messages;
    int editorRows;  // 0: no editor opens
  };
  const QString refused = QStringLiteral("密码不正确！");
  const std::vector<Case> cases = {
      {"the row refilled in place: its bill is reversed",
       ID_RED_INK_WHOLE_BILL,
       [] {},
       {QString::fromUtf8(kRedInkSavedText).arg("商品采购")},
       2},
      {"the sign-in refused, single row",
       ID_RED_INK_SINGLE_ROW,
       [&] { clientnet::SetParaText(client.session.para.Password, "wrong"); },
       {refused, refused},
       0},
      {"the sign-in refused, whole bill",
       ID_RED_INK_WHOLE_BILL,
       [&] { clientnet::SetParaText(client.session.para.Password, "wrong"); },
       {refused, refused},
       0},
      {"the server stopped, whole bill",
       ID_RED_INK_WHOLE_BILL,
       [&] { server.server().Stop(); },
       {QString::fromUtf8(clientnet::MSG_CONNECT_FAILED),
        QString::fromUtf8(clientnet::MSG_CONNECT_FAILED) + "\n" + QString::fromUtf8(kRedInkUnknownText)},
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    clientnet::SetParaText(client.session.para.Password, velk::testing::kAdministratorPassword);
    driver.Messages().Clear();
    auto* page = new CInvtBillPage;
    SheetOfPages host({page});
    auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(IDC_INVT_LIST);
    ASSERT_EQ(page->Rows().size(), 6u);
    const std::string number = page->Rows()[0].BillId.substr(0, 12);
    if (k.editorRows > 0) {
      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
        EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), k.editorRows);
        EXPECT_EQ(d.Text(IDC_BILL_SUMMARY), QString::fromStdString("冲" + number + "号单"));
        d.Click(IDC_BILL_SAVE);
      });
    }
    EXPECT_TRUE(RightClickRow(list, 1, [&](QMenu& menu) {
      k.meanwhile();
      ui::DeliverNotice(wire::NOTICE_BILLS);
      QCoreApplication::sendPostedEvents(nullptr, ui::NoticeEvent::EventType());
      ChooseCommand(menu, k.command);
    }));
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(driver.Messages().Texts(), k.messages);
    EXPECT_EQ(list->GetItemCount(), 6);
  }
}

}  // namespace
}  // namespace velk::bills
