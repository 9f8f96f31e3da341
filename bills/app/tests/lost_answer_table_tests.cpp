// Every request tessaro sends that changes data, each run once on the real dialog against one
// kestrune process through the answer holder (server/testing/holding_proxy.h), the answer
// read from the server (the server committed) and never passed on, at a time-out of one
// second: what the user is told, what the server then holds, and what the screen shows.
#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "billcommon/testing/verified_bills.h"
#include "bills/app/change_password_dlg.h"
#include "bills/editors/bill_editor_kinds.h"
#include "bills/editors/tests/editor_fixture.h"
#include "bills/pages/invt_bill_page.h"
#include "bills/pages/pending_bill_pages.h"
#include "bills/pages/tests/page_fixture.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/testing/lost_answer_table.h"
#include "clientnet/ui/testing/password_change.h"
#include "clientnet/ui/unread_lists.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::bills {
namespace {

using namespace testing;
using clientui::testing::Lost;
using velk::testing::BillLine;

class TessaroLostAnswerTable : public ::testing::Test, public clientui::testing::LostOnTheWay {
 protected:
  QApplication* app = ui::testing::App();  // before the driver's timers
  velk::testing::EstablishedProcess server;
  const velk::testing::StandardBooks& b = server.books();
  std::unique_ptr<velk::testing::HoldingProxy> proxy;
  std::unique_ptr<ClientOnFolder> client;
  DialogDriver driver;

  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    billcommon::testing::MakeVerifiedBillsOfThreeTypes(server, wire::PAY_ON_ACCOUNT);
    proxy = std::make_unique<velk::testing::HoldingProxy>(server.process().requestPort());
    client = std::make_unique<ClientOnFolder>(proxy->port(), velk::testing::kAdministrator,
                                              velk::testing::kAdministratorPassword);
    client->session.para.TimeOut = 1;
  }
  clientnet::_NETSERVICE_PARA& Para() { return client->session.para; }
  // The connection record past the answer holder, for what the server holds.
  clientnet::_NETSERVICE_PARA Direct() {
    clientnet::_NETSERVICE_PARA para = Para();
    para.RequestPort = server.process().requestPort();
    return para;
  }
  std::vector<_SAS_BILLROWREC> Pending(int type) {
    std::vector<_SAS_BILLROWREC> rows;
    EXPECT_GE(clientnet::RequestBillList(Direct(), 0, type, 0, &rows).status, 0);
    return rows;
  }
  void DeletePending(int type) {
    std::vector<std::string> ids;
    for (const _SAS_BILLROWREC& r : Pending(type)) ids.push_back(r.BillId);
    if (!ids.empty()) {
      EXPECT_EQ(clientnet::RequestBillDelete(Direct(), &ids).status, 0);
    }
  }
  std::string Shown() { return driver.Messages().Texts().join("|").toStdString(); }

  // ---- the rows ----
 public:
  // A new bill whose save was lost: the box says it may be stored and offers the list; a
  // second save asks instead of storing it again, and "退出" says it may be stored. The server
  // holds it once, or not at all.
  void NewBillSaved() {
    DeletePending(wire::BT_PROFITLOSS);
    auto* page = new CProfitLossBillPage;
    SheetOfPages host({page});
    ui::testing::Controls list(page);
    const int sent = proxy->Requests(wire::REQ_BILL_MAKE);
    if (Sent()) {  // the lost answer and the second save: not yet
      driver.Messages().PushAnswer(ui::IDNO);
      driver.Messages().PushAnswer(ui::IDNO);
    } else {  // the failure
      driver.Messages().PushAnswer(ui::IDOK);
    }
    driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks: the rows on screen
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      ComposeScrewRow(driver, d, b.handler);
      Lose(*proxy, {wire::REQ_BILL_MAKE});
      d.Click(IDC_BILL_SAVE);
      if (Sent()) d.Click(IDC_BILL_SAVE);
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);  // the rows kept
      d.Click(IDC_BILL_EXIT);
    });
    list.Click(IDC_PENDING_NEW_BILL);
    EXPECT_TRUE(driver.AllDone());
    const std::string lost = std::string(clientnet::kAnswerLostText) + "\n" + kCheckListQuestion;
    const std::string again = std::string(clientui::kSaveInDoubtText) + "\n" + kCheckListQuestion;
    EXPECT_EQ(Shown(), Said(lost + "|" + again) + "|" + (Sent() ? kExitAfterLostSaveQuestion : kExitQuestion));
    EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE) - sent, Sent() ? 1 : 0);
    EXPECT_EQ(Pending(wire::BT_PROFITLOSS).size(), Committed() ? 1u : 0u);
  }

  // A take-back that got no answer: the page looks whether the bill is gone; gone, it opens
  // the editor with its rows, still listed, it says so. The look unanswered too, it asks, and
  // No opens the editor in doubt, whose "退出" says the bill may be on the server or not; the
  // page's list, not read again, shows nothing in place of the bill the server no longer
  // holds. Nothing the screen showed is lost. In an outage the question was asked over the list
  // read before the delete, the bill still listed and unmarked, and the editor opened after its
  // storage areas' read had waited out its time-out without a word: the list is emptied and
  // marked before the question, and the editor's read says that the storage areas were not
  // read, their list marked.
  void PendingBillTakenBack() {
    DeletePending(wire::BT_PROFITLOSS);
    server.make().MakeBill(
        {.type = wire::BT_PROFITLOSS,
         .handler = b.handler,
         .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 1), BillLine(wire::ACT_OUT, b.area1, b.goods1, 2)}});
    auto* page = new CProfitLossBillPage;
    SheetOfPages host({page});
    ui::testing::Controls list(page);
    ASSERT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), 2);
    Lose(*proxy, {wire::REQ_BILL_DELETE});
    int editorRows = 0;
    bool areasUnread = false;
    int listedAtTheQuestion = -1;
    bool unreadAtTheQuestion = false;
    if (Committed()) {
      if (!Looked()) {
        driver.Messages().PushAnswer(ui::IDNO, [&] {  // not known: the editor in doubt
          listedAtTheQuestion = list.RowCount(IDC_PENDING_BILL_LIST);
          unreadAtTheQuestion = list.Get<clientui::CListCtrlEx>(IDC_PENDING_BILL_LIST)->IsUnread();
        });
      }
      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
        editorRows = d.RowCount(IDC_BILL_ROWS);
        areasUnread = clientui::IsUnread(d.Get<QComboBox>(IDC_BILL_AREA));
        driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks before the rows go
        d.Click(IDC_BILL_EXIT);
      });
    }
    list.DoubleClickRow(IDC_PENDING_BILL_LIST, 0);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(editorRows, Committed() ? 2 : 0);
    EXPECT_EQ(areasUnread, Committed() && !Looked());
    const std::string inDoubt = std::string(kTakeBackUnknownText) + "|" + kAreasUnreadText +
                                clientnet::MSG_NO_RESPONSE + "|" + kExitAfterTakeBackQuestion;
    EXPECT_EQ(Shown(), !Committed() ? Said(kTakeBackNotTakenText) : Looked() ? kExitTakenBackQuestion : inDoubt);
    if (Committed() && !Looked()) {
      EXPECT_EQ(listedAtTheQuestion, 0);
      EXPECT_TRUE(unreadAtTheQuestion);
    }
    // (a bill taken back leaves the list by the delete's notice, answered or not)
    if (!Committed()) {
      EXPECT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), 2);
    } else if (!Looked()) {
      EXPECT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), 0);
      EXPECT_TRUE(list.Get<clientui::CListCtrlEx>(IDC_PENDING_BILL_LIST)->IsUnread());
    }
    Lose(*proxy, {});
    EXPECT_EQ(Pending(wire::BT_PROFITLOSS).size(), Committed() ? 0u : 2u);
  }

  // 整单红票 on the purchase bill's second row (two rows, one red-ink bill of two).
  static bool RedInk(clientui::CListCtrlEx* list) {
    return RightClickRow(list, 1, [](QMenu& menu) { ChooseCommand(menu, ID_RED_INK_WHOLE_BILL); });
  }

  // A red-ink bill whose import got no answer: the box says it, no editor opens, and no
  // bill is stored (the import only copies base records); a second try opens the editor. With
  // the server silent, the look among the pending bills that comes first cannot say whether a
  // red-ink bill is stored, and says both.
  void RedInkBill() {
    DeletePending(wire::BT_PURCHASE);
    auto* page = new CInvtBillPage;
    SheetOfPages host({page});
    auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(billcommon::IDC_INVT_LIST);
    Lose(*proxy, {wire::REQ_BILL_IMPORT_HISTORY});
    driver.Messages().PushAnswer(ui::IDOK);
    EXPECT_TRUE(RedInk(list));
    EXPECT_EQ(Shown(), Sent() ? clientnet::kAnswerLostText : RedInkUnknown());
    EXPECT_TRUE(Pending(wire::BT_PURCHASE).empty());
    Lose(*proxy, {});
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
      d.Click(IDC_BILL_EXIT);
    });
    EXPECT_TRUE(RedInk(list));
    EXPECT_TRUE(driver.AllDone());
  }
  std::string RedInkUnknown() const { return std::string(clientnet::MSG_NO_RESPONSE) + "\n" + kRedInkUnknownText; }

  // The read-only editor of a red-ink bill saved without an answer: the box says it and offers
  // the list; after No the rows stay and a second save asks. Yes looks where a red-ink bill is
  // listed, the pending purchases under "我的制单", and the editor comes back over them with its
  // rows; when the look lists it, a save says it is stored and sends nothing. A 红票 of the
  // same verified bill afterwards looks among the pending bills first: it finds the red-ink bill
  // stored and says so, making none, and while the server is still silent it says both
  // possibilities. The server holds the red-ink bill once, or not at all.
  void RedInkBillSaved() {
    DeletePending(wire::BT_PURCHASE);
    auto* pending = new CPurchaseBillPage;
    auto* page = new CInvtBillPage;
    SheetOfPages host({pending, page}, 1);
    auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(billcommon::IDC_INVT_LIST);
    const int sent = proxy->Requests(wire::REQ_BILL_MAKE);
    int listedInTheLook = -1;
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      Lose(*proxy, {wire::REQ_BILL_MAKE});
      driver.Messages().PushAnswer(Sent() ? ui::IDNO : ui::IDOK);  // the lost answer: stay
      d.Click(IDC_BILL_SAVE);
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);  // the rows kept
      if (!Sent()) {
        driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks: the rows on screen
        d.Click(IDC_BILL_EXIT);
        return;
      }
      driver.Messages().PushAnswer(ui::IDYES);      // the second save asks: look at the list
      driver.Messages().PushAnswer(ui::IDOK, [&] {  // over the list, or the look's failure
        listedInTheLook = ui::testing::Controls(pending).RowCount(IDC_PENDING_BILL_LIST);
      });
      d.Click(IDC_BILL_SAVE);
    });
    if (Sent()) {
      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {  // back over the list
        EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
        if (lost == Lost::kRequest) {  // not listed: saved once, after the question
          Lose(*proxy, {});
          driver.Messages().PushAnswer(ui::IDYES);
          d.Click(IDC_BILL_SAVE);
          return;
        }
        if (Looked()) {  // listed: stored, which the save says
          driver.Messages().PushAnswer(ui::IDOK);
          d.Click(IDC_BILL_SAVE);
        }
        // "退出": listed, it asks nothing and the page says where the bill waits; not seen, it
        // says the bill may be stored.
        driver.Messages().PushAnswer(ui::IDOK);
        d.Click(IDC_BILL_EXIT);
      });
    }
    EXPECT_TRUE(RedInk(list));
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(host.sheet->GetActivePage(), Sent() ? static_cast<ui::CPropertyPage*>(pending) : page);
    if (Looked()) {
      EXPECT_EQ(listedInTheLook, Committed() ? 2 : 0);
    }

    // 红票 again: the user's tab 已核单据, the same row.
    std::string again;
    if (lost == Lost::kOutage) {  // the server still silent: neither the page nor the look is answered
      driver.Messages().PushAnswer(ui::IDOK);
      driver.Messages().PushAnswer(ui::IDOK);
      host.sheet->SetActivePage(page);
      EXPECT_TRUE(RedInk(list));
      again = std::string(clientnet::MSG_NO_RESPONSE) + "|" + RedInkUnknown() + "|";
    }
    Lose(*proxy, {});
    host.sheet->SetActivePage(page);
    if (Sent()) {
      driver.Messages().PushAnswer(ui::IDOK);  // the red-ink bill of the same rows, said
    } else {                                   // nothing stored: the editor opens
      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
        driver.Messages().PushAnswer(ui::IDOK);
        d.Click(IDC_BILL_EXIT);
      });
    }
    EXPECT_TRUE(RedInk(list));
    EXPECT_TRUE(driver.AllDone());

    const std::vector<_SAS_BILLROWREC> stored = Pending(wire::BT_PURCHASE);
    EXPECT_EQ(stored.size(), Sent() ? 2u : 0u);
    EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE) - sent, lost == Lost::kRequest ? 2 : Sent() ? 1 : 0);
    const std::string lostSave = std::string(clientnet::kAnswerLostText) + "\n" + kCheckListQuestion;
    const std::string inDoubt = std::string(clientui::kSaveInDoubtText) + "\n" + kCheckListQuestion;
    const std::string found = stored.empty() ? ""
                                             : QString::fromUtf8(kRedInkPendingText)
                                                   .arg(QString::fromStdString(stored[0].BillId.substr(0, 11)),
                                                        QString::fromStdString(stored[0].MakerName))
                                                   .toStdString();
    switch (lost) {
      case Lost::kSilent:
        EXPECT_EQ(Shown(), std::string(clientnet::MSG_NO_RESPONSE) + "|" + kExitQuestion + "|" + kExitQuestion);
        break;
      case Lost::kRequest:
        EXPECT_EQ(Shown(), lostSave + "|" + inDoubt + "|" + kBackToEditorText + "|" + kSaveAgainQuestion + "|" +
                               QString::fromUtf8(kRedInkSavedText).arg("商品采购").toStdString() + "|" + found);
        break;
      case Lost::kAnswer:
        EXPECT_EQ(Shown(), lostSave + "|" + inDoubt + "|" + kBackToEditorText + "|" + kFoundSavedText + "|" +
                               QString::fromUtf8(kRedInkSavedText).arg("商品采购").toStdString() + "|" + found);
        break;
      case Lost::kOutage:
        EXPECT_EQ(Shown(), lostSave + "|" + inDoubt + "|" + clientnet::MSG_NO_RESPONSE + "|" +
                               kExitAfterLostSaveQuestion + "|" + again + found);
        break;
    }
  }

  // A verified purchase of 3 pieces made for one run of the row: its row id.
  std::string FreshVerifiedPurchase() {
    const std::vector<std::string> rows =
        server.make().MakeAndVerifyBill({.type = wire::BT_PURCHASE,
                                         .relation = b.supplier,
                                         .handler = b.handler,
                                         .paymentMode = wire::PAY_ON_ACCOUNT,
                                         .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 3, "30.00")}},
                                        b.keeper);
    return rows.empty() ? std::string() : rows.front();
  }
  // 单行红票 of the verified row `id` as the page lists it; false when it is not listed.
  static bool RedInkOf(CInvtBillPage* page, clientui::CListCtrlEx* list, const std::string& id) {
    for (std::size_t i = 0; i < page->Rows().size(); ++i)
      if (page->Rows()[i].BillId == id)
        return RightClickRow(list, static_cast<int>(i),
                             [](QMenu& menu) { ChooseCommand(menu, ID_RED_INK_SINGLE_ROW); });
    return false;
  }

  // A red-ink bill whose save got no answer, verified by the warehouse meanwhile (in an outage
  // while the server said nothing to this program): 红票 of the same row opened the editor
  // without a word, and its save stored a second red-ink bill that no verification could take.
  // The next 红票 says the row is reversed, in the verification's words, and opens no editor;
  // while the server is still silent it says that a red-ink bill may be stored or not. When
  // nothing was stored, the editor opens, and a reversal verified at another desk while it is
  // open has its save refused in the same words. No pending bill is left behind.
  void RedInkBillVerified() {
    DeletePending(wire::BT_PURCHASE);
    const std::string verified = FreshVerifiedPurchase();
    ASSERT_FALSE(verified.empty());
    auto* pending = new CPurchaseBillPage;
    auto* page = new CInvtBillPage;
    SheetOfPages host({pending, page}, 1);
    auto* list = ui::testing::Controls(page).Get<clientui::CListCtrlEx>(billcommon::IDC_INVT_LIST);
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      Lose(*proxy, {wire::REQ_BILL_MAKE});
      driver.Messages().PushAnswer(Sent() ? ui::IDNO : ui::IDOK);  // stay in the editor
      d.Click(IDC_BILL_SAVE);
      driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks
      d.Click(IDC_BILL_EXIT);
    });
    ASSERT_TRUE(RedInkOf(page, list, verified));
    ASSERT_TRUE(driver.AllDone());
    // The warehouse verifies the red-ink bill stored, past this program's silent server.
    std::vector<std::string> stored;
    for (const _SAS_BILLROWREC& r : Pending(wire::BT_PURCHASE)) stored.push_back(r.BillId);
    EXPECT_EQ(stored.size(), Committed() ? 1u : 0u);
    if (!stored.empty()) server.make().VerifyBill(stored, b.keeper);

    std::string again;
    if (lost == Lost::kOutage) {  // the look at the verified row gets no answer either
      EXPECT_TRUE(RedInkOf(page, list, verified));
      again = RedInkUnknown() + "|";
    }
    Lose(*proxy, {});
    if (!Committed()) {  // nothing stored: the editor, and a reversal verified meanwhile elsewhere
      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
        velk::testing::BillPlan red{.type = wire::BT_PURCHASE,
                                    .relation = b.supplier,
                                    .handler = b.handler,
                                    .paymentMode = wire::PAY_ON_ACCOUNT,
                                    .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, -3, "-30.00", verified)}};
        server.make().MakeAndVerifyBill(red, b.keeper);
        d.Click(IDC_BILL_SAVE);
        EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);  // refused: the rows kept
        driver.Messages().PushAnswer(ui::IDOK);
        d.Click(IDC_BILL_EXIT);
      });
    }
    EXPECT_TRUE(RedInkOf(page, list, verified));
    EXPECT_TRUE(driver.AllDone());

    EXPECT_TRUE(Pending(wire::BT_PURCHASE).empty());
    const std::string save =
        Sent() ? std::string(clientnet::kAnswerLostText) + "\n" + kCheckListQuestion + "|" + kExitAfterLostSaveQuestion
               : std::string(clientnet::MSG_NO_RESPONSE) + "|" + kExitQuestion;
    const std::string end =
        Committed() ? std::string(kRedInkReversedText) : std::string(kRedInkReversedText) + "|" + kExitQuestion;
    EXPECT_EQ(Shown(), save + "|" + again + end);
  }

  // A password change that got no answer: the program signs its next requests with the
  // password the server holds, and says which one that is.
  void PasswordChanged() {
    clientui::testing::ChangePasswordLosingTheAnswer(
        *this, *proxy, driver, Para(),
        [this](const std::string& oldPassword, const std::string& newPassword) {
          CChangePasswordDlg dlg(nullptr, &Para());
          driver.OnNext<CChangePasswordDlg>([&](DialogAt<CChangePasswordDlg>& d) {
            d.SetText(IDC_OLD_PASSWORD, QString::fromStdString(oldPassword));
            d.SetText(IDC_NEW_PASSWORD, QString::fromStdString(newPassword));
            d.SetText(IDC_NEW_PASSWORD_AGAIN, QString::fromStdString(newPassword));
            d.Click(ui::IDOK);
            if (d->isVisible()) d.Click(ui::IDCANCEL);
          });
          return dlg.DoModal();
        },
        kPasswordChangedText);
  }
};

// Each round of trials found a lost-answer fault in a path the round before had not tried: a
// take-back that deleted the bill without a word, a save stored twice, a look at a list that
// could not show the bill. Every writing request tessaro sends is tried here with the request
// lost on its way and with its answer lost, on one server start.
TEST_F(TessaroLostAnswerTable, EveryRequestThatChangesDataIsSaidAndNeverDoubledWhenItsAnswerIsLost) {
  const std::vector<clientui::testing::LostAnswerRow<TessaroLostAnswerTable>> rows = {
      {"a new bill saved", &TessaroLostAnswerTable::NewBillSaved},
      {"a pending bill taken back", &TessaroLostAnswerTable::PendingBillTakenBack},
      {"a red-ink bill", &TessaroLostAnswerTable::RedInkBill},
      {"a red-ink bill saved", &TessaroLostAnswerTable::RedInkBillSaved},
      {"a red-ink bill saved, then verified", &TessaroLostAnswerTable::RedInkBillVerified},
      {"the password changed", &TessaroLostAnswerTable::PasswordChanged},
  };
  clientui::testing::RunLostAnswerTable(*this, "Tessaro", rows, [this] {
    Lose(*proxy, {});
    driver.Messages().Clear();
    EXPECT_TRUE(driver.AllDone());
  });
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::bills
