// The pending-bill page and its editor against the built kestrune run as a process, reached
// through the answer holder (server/testing/holding_proxy.h) with a time-out of one second:
// what the bill client does when the answer to a take-back or to a save is lost on the way
// back although the server carried the request out.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bills/editors/bill_editor_kinds.h"
#include "bills/editors/tests/editor_fixture.h"
#include "bills/pages/pending_bill_pages.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/save_in_doubt.h"
#include "page_fixture.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::bills {
namespace {

using namespace testing;
using velk::testing::BillLine;

class LostAnswerOnKestruneTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();  // before the driver's timers
  velk::testing::EstablishedProcess server;
  const velk::testing::StandardBooks& b = server.books();
  std::unique_ptr<velk::testing::HoldingProxy> proxy;
  std::unique_ptr<ClientOnFolder> client;
  DialogDriver driver;

  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    proxy = std::make_unique<velk::testing::HoldingProxy>(server.process().requestPort());
    client = std::make_unique<ClientOnFolder>(proxy->port(), velk::testing::kAdministrator,
                                              velk::testing::kAdministratorPassword);
    client->session.para.TimeOut = 1;
  }

  // A profit/loss bill of `rows` rows by the administrator; its row ids.
  std::vector<std::string> MakeBill(int rows) {
    std::vector<wire::BillMakeRow> lines;
    for (int i = 0; i < rows; ++i)
      lines.push_back(BillLine(i % 2 ? wire::ACT_OUT : wire::ACT_IN, b.area1, b.goods1, i + 1));
    return server.make().MakeBill({.type = wire::BT_PROFITLOSS, .handler = b.handler, .rows = lines});
  }
  // The profit/loss rows the server holds, asked past the answer holder.
  std::vector<_SAS_BILLROWREC> HeldRows() {
    clientnet::_NETSERVICE_PARA para = client->session.para;
    para.RequestPort = server.process().requestPort();
    std::vector<_SAS_BILLROWREC> rows;
    EXPECT_GE(clientnet::RequestBillList(para, 0, wire::BT_PROFITLOSS, 0, &rows).status, 0);
    return rows;
  }
  // Every profit/loss bill the server holds is deleted.
  void DeleteHeldBills() {
    std::vector<std::string> held;
    for (const _SAS_BILLROWREC& r : HeldRows()) held.push_back(r.BillId);
    if (!held.empty()) {
      ASSERT_EQ(clientnet::RequestBillDelete(client->session.para, &held).status, 0);
    }
  }
  // The editor back from a look still holds the one row; "退出" asks first, the rows being on screen.
  void LeaveWithTheScrewRow(EditorAt& back) {
    EXPECT_EQ(back.RowCount(IDC_BILL_ROWS), 1);
    driver.Messages().PushAnswer(ui::IDOK);
    back.Click(IDC_BILL_EXIT);
  }
  // Every line of the operation log, whatever its day.
  QStringList LogLines() const {
    QStringList lines;
    QDirIterator files(QString::fromStdString(client->Folder() + "/log"), {"*.txt"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (file.open(QIODevice::ReadOnly)) lines += QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    return lines;
  }
};

struct LostTakeBack {
  const char* name;
  bool changedElsewhere;     // one row deleted by another client first: the server refuses
  bool checkLost;            // the look at the list loses its answer too
  std::vector<int> answers;  // to the boxes, in order
  QStringList messages;      // the boxes shown
  int editorRows;            // rows in the editor that opens; 0: none opens
  int logLines;              // lines the take-back wrote
  int rowsLeft;              // rows the server still holds
};

// A take-back whose answer was lost said "数据可能已经保存" (the text for a save) and dropped
// the rows it had copied: the bill was deleted on the server, no editor opened and nothing
// was logged, so the bill was gone for good. Now the page looks whether the bill is gone:
// gone, it logs the rows and opens the editor with them; still there (the server refused it),
// it says so; when it cannot look, it asks to look again, and No still opens the editor with
// the rows, since they may be the only copy left.
TEST_F(LostAnswerOnKestruneTest, ATakeBackWhoseAnswerWasLostKeepsTheBillsRows) {
  const QString unknown = QString::fromUtf8(kTakeBackUnknownText);
  const std::vector<LostTakeBack> cases = {
      {"the bill deleted", false, false, {}, {}, 3, 3, 0},
      {"the delete refused, the bill changed elsewhere",
       true,
       false,
       {},
       {QString::fromUtf8(kTakeBackNotTakenText)},
       0,
       0,
       2},
      {"the bill deleted, the look lost twice", false, true, {ui::IDYES, ui::IDNO}, {unknown, unknown}, 3, 0, 0},
  };
  for (const LostTakeBack& c : cases) {
    SCOPED_TRACE(c.name);
    proxy->HoldAnswersOf({});
    ASSERT_NO_FATAL_FAILURE(DeleteHeldBills());  // each case on books of its own
    const std::vector<std::string> ids = MakeBill(3);
    auto* page = new CProfitLossBillPage;
    SheetOfPages host({page});
    ui::testing::Controls list(page);
    ASSERT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), 3);
    if (c.changedElsewhere) {
      const std::vector<std::string> one = {ids[2]};
      ASSERT_EQ(clientnet::RequestBillDelete(client->session.para, &one).status, 0);
    }
    std::set<int> held = {wire::REQ_BILL_DELETE};
    if (c.checkLost) held.insert(clientnet::BillListRequestNo(client->session.para, 0, wire::BT_PROFITLOSS));
    proxy->HoldAnswersOf(held);
    driver.Messages().Clear();
    for (int answer : c.answers) driver.Messages().PushAnswer(answer);
    if (c.editorRows > 0) {
      driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
        EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), c.editorRows);
        driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks before the rows go
        d.Click(IDC_BILL_EXIT);
      });
    }
    const int logBefore = static_cast<int>(LogLines().size());
    list.DoubleClickRow(IDC_PENDING_BILL_LIST, 1);
    EXPECT_TRUE(driver.AllDone()) << "an editor opened: " << (c.editorRows > 0);
    QStringList shown = driver.Messages().Texts();
    if (c.editorRows > 0 && !shown.empty()) shown.removeLast();  // the editor's "退出" question
    EXPECT_EQ(shown.join("|").toStdString(), c.messages.join("|").toStdString());
    const QStringList log = LogLines();
    ASSERT_EQ(log.size() - logBefore, c.logLines);
    for (int i = logBefore; i < log.size(); ++i) EXPECT_TRUE(log[i].contains("TS[D-4-")) << log[i].toStdString();
    EXPECT_EQ(static_cast<int>(HeldRows().size()), c.rowsLeft);
  }
}

struct TakeBackInDoubt {
  const char* name;
  bool deleted;       // the delete was carried out and its answer lost; otherwise the request was
  int listedAtLook;   // rows the page lists while the user looks
  int saveAfterLook;  // the answer to the editor back's question before its save
  bool saveLost;      // that save's answer is lost too: the user looks again
  int rowsLeft;       // rows the server holds at the end
};

// A take-back whose answer was lost and whose check found the server silent asked whether to
// look again; "否" opened the editor with the rows while the bill might still be on the server,
// and "保存单据" stored a second bill at once. That editor is in doubt from the start: a save
// offers the list instead of storing, and the editor back from the look asks before it saves.
// Once a save of its own is lost, the doubt is about that save and speaks of it.
TEST_F(LostAnswerOnKestruneTest, TheEditorOfATakeBackNotKnownToHaveDeletedTheBillAsksBeforeSaving) {
  const QString inDoubt = QString::fromUtf8(kTakeBackInDoubtText) + "\n" + QString::fromUtf8(kCheckListQuestion);
  const std::vector<TakeBackInDoubt> cases = {
      {"the bill still on the server", false, 2, ui::IDNO, false, 2},
      {"the bill deleted", true, 0, ui::IDYES, false, 2},
      {"the bill deleted, the save after the look lost", true, 0, ui::IDYES, true, 2}};
  const int allBills = clientnet::BillListRequestNo(client->session.para, 0, wire::BT_PROFITLOSS);
  for (const TakeBackInDoubt& c : cases) {
    SCOPED_TRACE(c.name);
    proxy->HoldAnswersOf({});
    proxy->DropRequestsOf({});
    ASSERT_NO_FATAL_FAILURE(DeleteHeldBills());  // each case on books of its own
    MakeBill(2);
    auto* page = new CProfitLossBillPage;
    SheetOfPages host({page});
    ui::testing::Controls list(page);
    ASSERT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), 2);
    if (c.deleted)
      proxy->HoldAnswersOf({wire::REQ_BILL_DELETE, allBills});
    else
      proxy->HoldAnswersOf({allBills});
    if (!c.deleted) proxy->DropRequestsOf({wire::REQ_BILL_DELETE});
    const int savesBefore = proxy->Requests(wire::REQ_BILL_MAKE);
    driver.Messages().Clear();
    for (int answer : {ui::IDNO, ui::IDNO, ui::IDYES, ui::IDOK}) driver.Messages().PushAnswer(answer);
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      proxy->HoldAnswersOf({});
      proxy->DropRequestsOf({});
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
      d.Click(IDC_BILL_SAVE);  // 否: nothing sent, the rows kept
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 2);
      driver.OnNext<CBillEditorDlg>([&](EditorAt& back) {
        EXPECT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), c.listedAtLook);
        driver.Messages().PushAnswer(c.saveAfterLook);
        if (c.saveLost) {
          proxy->HoldAnswersOf({wire::REQ_BILL_MAKE});
          driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the list
          driver.Messages().PushAnswer(ui::IDOK);   // the list seen: back to the editor
          driver.OnNext<CBillEditorDlg>([&](EditorAt& again) {
            proxy->HoldAnswersOf({});
            driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks: rows on screen
            again.Click(IDC_BILL_EXIT);
          });
          back.Click(IDC_BILL_SAVE);
          return;
        }
        back.Click(IDC_BILL_SAVE);
        if (c.saveAfterLook == ui::IDNO) driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks: rows on screen
        back.Click(IDC_BILL_EXIT);
      });
      d.Click(IDC_BILL_SAVE);  // 是: the look
    });
    list.DoubleClickRow(IDC_PENDING_BILL_LIST, 0);
    EXPECT_TRUE(driver.AllDone());
    QStringList expected = {QString::fromUtf8(kTakeBackUnknownText), inDoubt, inDoubt,
                            QString::fromUtf8(kBackToEditorAfterTakeBackText),
                            QString::fromUtf8(kSaveAfterTakeBackQuestion)};
    if (c.saveLost)
      expected << QString::fromUtf8(clientnet::kAnswerLostText) + "\n" + QString::fromUtf8(kCheckListQuestion)
               << QString::fromUtf8(kBackToEditorText);
    if (c.saveLost) expected << QString::fromUtf8(kExitAfterLostSaveQuestion);
    if (c.saveAfterLook == ui::IDNO) expected << QString::fromUtf8(kExitAfterTakeBackQuestion);  // still in doubt
    EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), expected.join("|").toStdString());
    EXPECT_EQ(proxy->Requests(wire::REQ_BILL_MAKE) - savesBefore, c.saveAfterLook == ui::IDYES ? 1 : 0);
    EXPECT_EQ(static_cast<int>(HeldRows().size()), c.rowsLeft);
  }
}

// After the lost-answer question's No the editor kept its rows, and saving again stored the
// bill a second time without a word. A save in doubt is not sent again: the question comes
// back until the user looks at the list, and the server holds the bill once.
TEST_F(LostAnswerOnKestruneTest, ASecondSaveAfterALostAnswerAsksInsteadOfStoringTheBillTwice) {
  auto* page = new CProfitLossBillPage;
  SheetOfPages host({page});
  ui::testing::Controls c(page);
  proxy->HoldAnswersOf({wire::REQ_BILL_MAKE});
  driver.Messages().PushAnswer(ui::IDNO);   // the lost answer: keep the editor
  driver.Messages().PushAnswer(ui::IDNO);   // the second save: not yet
  driver.Messages().PushAnswer(ui::IDYES);  // the third: look at the list
  driver.Messages().PushAnswer(ui::IDOK);   // the list seen: back to the editor
  driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
    ComposeScrewRow(driver, d, b.handler);
    driver.OnNext<CBillEditorDlg>([&](EditorAt& back) { LeaveWithTheScrewRow(back); });
    for (int save = 0; save < 3; ++save) d.Click(IDC_BILL_SAVE);
  });
  c.Click(IDC_PENDING_NEW_BILL);
  EXPECT_TRUE(driver.AllDone());
  const QString again = QString::fromUtf8(clientui::kSaveInDoubtText) + "\n" + QString::fromUtf8(kCheckListQuestion);
  const QStringList expected = {
      QString::fromUtf8(clientnet::kAnswerLostText) + "\n" + QString::fromUtf8(kCheckListQuestion), again, again,
      QString::fromUtf8(kBackToEditorText), QString::fromUtf8(kExitAfterLostSaveQuestion)};
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), expected.join("|").toStdString());
  EXPECT_EQ(proxy->HeldAnswers(), 1);
  EXPECT_EQ(HeldRows().size(), 1u);
  EXPECT_EQ(c.RowCount(IDC_PENDING_BILL_LIST), 1);  // refilled for the look
}

struct LostSave {
  const char* name;
  bool reachedServer;  // the save was stored and its answer lost; otherwise the request was
  int listedAtLook;    // rows the refilled list shows while the user looks
};

// After a save whose answer was lost, "look at the list" closed the editor and dropped its
// rows: when the save had never reached the server, the bill was nowhere. The editor closes
// for the look, the list is refilled, and once the user has seen it the editor comes back
// with the rows: a bill that was stored is in the list (the user leaves), one that never
// arrived is saved again once the user says so; either way the server holds it once.
TEST_F(LostAnswerOnKestruneTest, ALookAtTheListAfterALostSaveBringsTheEditorBackWithItsRows) {
  const std::vector<LostSave> cases = {{"the bill stored, its answer lost", true, 1},
                                       {"the save lost on its way to the server", false, 0}};
  for (const LostSave& c : cases) {
    SCOPED_TRACE(c.name);
    proxy->HoldAnswersOf({});
    proxy->DropRequestsOf({});
    ASSERT_NO_FATAL_FAILURE(DeleteHeldBills());  // each case on books of its own
    auto* page = new CProfitLossBillPage;
    SheetOfPages host({page});
    ui::testing::Controls list(page);
    ASSERT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), 0);
    if (c.reachedServer)
      proxy->HoldAnswersOf({wire::REQ_BILL_MAKE});
    else
      proxy->DropRequestsOf({wire::REQ_BILL_MAKE});
    driver.Messages().Clear();
    driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the list
    driver.Messages().PushAnswer(ui::IDOK);   // the list seen: back to the editor
    const auto back = [&](EditorAt& d) {
      EXPECT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), c.listedAtLook);
      EXPECT_EQ(d.RowCount(IDC_BILL_ROWS), 1);
      EXPECT_EQ(d.CellText(IDC_BILL_ROWS, 0, 1), "螺丝钉");
      proxy->HoldAnswersOf({});
      proxy->DropRequestsOf({});
      if (c.reachedServer) {
        driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks: the rows are the stored bill's
      } else {
        driver.Messages().PushAnswer(ui::IDYES);  // not in the list: save it again
        d.Click(IDC_BILL_SAVE);                   // the editor empties for the next bill
      }
      d.Click(IDC_BILL_EXIT);
    };
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      ComposeScrewRow(driver, d, b.handler);
      driver.OnNext<CBillEditorDlg>(back);
      d.Click(IDC_BILL_SAVE);
    });
    list.Click(IDC_PENDING_NEW_BILL);
    EXPECT_TRUE(driver.AllDone());
    const QStringList shown = driver.Messages().Texts();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0].toStdString(), std::string(clientnet::kAnswerLostText) + "\n" + kCheckListQuestion);
    EXPECT_EQ(shown[1].toStdString(), kBackToEditorText);
    ASSERT_EQ(shown.size(), 3) << shown.join("|").toStdString();
    EXPECT_EQ(shown[2].toStdString(), c.reachedServer ? kExitAfterLostSaveQuestion : kSaveAgainQuestion);
    const std::vector<_SAS_BILLROWREC> held = HeldRows();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].InvtName, "螺丝钉");
    EXPECT_EQ(held[0].Amount, 4);
  }
}

struct LookUnderScope {
  const char* name;
  int scope;        // the page's scope when the bill is saved
  bool pickMaker;   // 制单乙 chosen under "其他制单"
  int listedAfter;  // rows the page lists under that scope again once the editor is done
};

// "Look at the list" after a lost save refilled the page under its scope: under "其他制单" with
// no maker chosen the list was empty, with another maker chosen it held that maker's bills,
// and the box still said to look for the bill there; not finding it, the user could store it
// twice. The look lists the user's own bills under "我的制单", where the saved bill is, and the
// scope the user had comes back, its maker with it, once the editor is done.
TEST_F(LostAnswerOnKestruneTest, ALookAfterALostSaveListsTheUsersOwnBillsWhateverTheScope) {
  const std::vector<LookUnderScope> cases = {{"其他制单, no maker chosen", kScopeOther, false, 0},
                                             {"其他制单, 制单乙 chosen", kScopeOther, true, 0},
                                             {"所有制单", kScopeAll, false, 1}};
  for (const LookUnderScope& c : cases) {
    SCOPED_TRACE(c.name);
    proxy->HoldAnswersOf({});
    ASSERT_NO_FATAL_FAILURE(DeleteHeldBills());  // each case on books of its own
    auto* page = new CProfitLossBillPage;
    SheetOfPages host({page});
    ui::testing::Controls list(page);
    list.Choose(IDC_PENDING_SCOPE, c.scope);
    if (c.pickMaker) {
      selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录", "销售部", "制单乙"});
      list.Click(IDC_PENDING_PICK_MAKER);
    }
    const QString scopeText = list.Text(IDC_PENDING_SCOPE);
    proxy->HoldAnswersOf({wire::REQ_BILL_MAKE});
    driver.Messages().Clear();
    driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the list
    driver.Messages().PushAnswer(ui::IDOK);   // the list seen: back to the editor
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      ComposeScrewRow(driver, d, b.handler);
      driver.OnNext<CBillEditorDlg>([&](EditorAt& back) {
        proxy->HoldAnswersOf({});
        EXPECT_EQ(list.Text(IDC_PENDING_SCOPE).toStdString(), "我的制单");
        EXPECT_FALSE(list.Get<QWidget>(IDC_PENDING_PICK_MAKER)->isVisible());
        EXPECT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), 1);  // the bill stored, its answer lost
        LeaveWithTheScrewRow(back);
      });
      d.Click(IDC_BILL_SAVE);
    });
    list.Click(IDC_PENDING_NEW_BILL);
    EXPECT_TRUE(driver.AllDone());
    const QStringList shown = driver.Messages().Texts();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[1].toStdString(), kBackToEditorText);
    EXPECT_EQ(list.Text(IDC_PENDING_SCOPE), scopeText);
    EXPECT_EQ(list.Get<QWidget>(IDC_PENDING_PICK_MAKER)->isVisible(), c.scope == kScopeOther);
    EXPECT_EQ(list.RowCount(IDC_PENDING_MAKER_LIST), c.pickMaker ? 1 : 0);
    EXPECT_EQ(list.RowCount(IDC_PENDING_BILL_LIST), c.listedAfter);
    EXPECT_EQ(HeldRows().size(), 1u);
  }
}

// The look at the list after a lost save met no answer either: the page showed the list's
// failure, and then "单据列表已经刷新，请查看刚才保存的单据是否在列表中" over an empty list, which
// told the user to check a list that was never shown. Only the failure is said, and the
// editor comes back with its rows.
TEST_F(LostAnswerOnKestruneTest, ALookWhoseListFailedSaysSoInsteadOfCallingTheListRefreshed) {
  auto* page = new CProfitLossBillPage;
  SheetOfPages host({page});
  ui::testing::Controls list(page);
  const clientnet::_NETSERVICE_PARA& para = client->session.para;
  const int myBills = clientnet::BillListRequestNo(para, para.MemberId, wire::BT_PROFITLOSS);  // "我的制单"
  proxy->HoldAnswersOf({wire::REQ_BILL_MAKE, myBills});
  driver.Messages().Clear();
  driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the list
  driver.Messages().PushAnswer(ui::IDOK);   // the list's failure
  int rowsBack = -1;
  driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
    ComposeScrewRow(driver, d, b.handler);
    driver.OnNext<CBillEditorDlg>([&](EditorAt& back) {
      rowsBack = back.RowCount(IDC_BILL_ROWS);
      driver.Messages().PushAnswer(ui::IDOK);  // "退出" asks: rows on screen
      back.Click(IDC_BILL_EXIT);
    });
    d.Click(IDC_BILL_SAVE);
  });
  list.Click(IDC_PENDING_NEW_BILL);
  EXPECT_TRUE(driver.AllDone());
  proxy->HoldAnswersOf({});
  EXPECT_EQ(rowsBack, 1);
  const QStringList shown = driver.Messages().Texts();
  ASSERT_EQ(shown.size(), 3) << shown.join("|").toStdString();
  EXPECT_EQ(shown[0].toStdString(), std::string(clientnet::kAnswerLostText) + "\n" + kCheckListQuestion);
  EXPECT_NE(shown[1], QString::fromUtf8(kBackToEditorText));  // the list's own failure
  EXPECT_FALSE(shown[1].isEmpty());
  EXPECT_EQ(shown[2].toStdString(), kExitAfterLostSaveQuestion);
}

struct SaveAfterLook {
  const char* name;
  bool listFails;        // the look's refill gets no answer either
  std::string question;  // what the editor back asks when saved
};

// The editor back from a look at the list had forgotten that its last save was in doubt: a
// press of "保存单据" stored the bill a second time without a word, although the user had only
// been asked to check the list, or had been shown no list at all. It asks first; "否" sends
// nothing, and the server holds the bill once.
TEST_F(LostAnswerOnKestruneTest, TheEditorBackFromALookAsksBeforeStoringTheBillAgain) {
  const std::string stillInDoubt = std::string(clientui::kSaveInDoubtText) + "\n" + kCheckListQuestion;
  const std::vector<SaveAfterLook> cases = {{"the list shown", false, kSaveAgainQuestion},
                                            {"the list failed", true, stillInDoubt}};
  const clientnet::_NETSERVICE_PARA& para = client->session.para;
  const int myBills = clientnet::BillListRequestNo(para, para.MemberId, wire::BT_PROFITLOSS);  // "我的制单"
  for (const SaveAfterLook& c : cases) {
    SCOPED_TRACE(c.name);
    proxy->HoldAnswersOf({});
    ASSERT_NO_FATAL_FAILURE(DeleteHeldBills());  // each case on books of its own
    auto* page = new CProfitLossBillPage;
    SheetOfPages host({page});
    ui::testing::Controls list(page);
    if (c.listFails)
      proxy->HoldAnswersOf({wire::REQ_BILL_MAKE, myBills});
    else
      proxy->HoldAnswersOf({wire::REQ_BILL_MAKE});
    driver.Messages().Clear();
    driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the list
    driver.Messages().PushAnswer(ui::IDOK);   // the list seen, or its failure
    driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
      ComposeScrewRow(driver, d, b.handler);
      driver.OnNext<CBillEditorDlg>([&](EditorAt& back) {
        proxy->HoldAnswersOf({});
        driver.Messages().Clear();
        driver.Messages().PushAnswer(ui::IDNO);  // not again
        back.Click(IDC_BILL_SAVE);
        const QStringList asked = driver.Messages().Texts();
        EXPECT_EQ(asked.join("|").toStdString(), c.question);
        LeaveWithTheScrewRow(back);
      });
      d.Click(IDC_BILL_SAVE);
    });
    list.Click(IDC_PENDING_NEW_BILL);
    EXPECT_TRUE(driver.AllDone());
    EXPECT_EQ(HeldRows().size(), 1u);
  }
}

// After a lost answer the user said "否", changed the summary and pressed save again, then
// chose to look at the list: the editor came back with its rows but with the summary of the
// save in doubt, and the change was gone.
TEST_F(LostAnswerOnKestruneTest, TheEditorBackFromALookKeepsWhatTheUserChangedAfterTheLostSave) {
  proxy->HoldAnswersOf({wire::REQ_BILL_MAKE});
  auto* page = new CProfitLossBillPage;
  SheetOfPages host({page});
  ui::testing::Controls list(page);
  driver.Messages().Clear();
  driver.Messages().PushAnswer(ui::IDNO);   // the lost answer: stay in the editor
  driver.Messages().PushAnswer(ui::IDYES);  // the second save asks: look at the list
  driver.Messages().PushAnswer(ui::IDOK);   // the list seen: back to the editor
  QString summaryBack;
  driver.OnNext<CBillEditorDlg>([&](EditorAt& d) {
    ComposeScrewRow(driver, d, b.handler);
    d.SetText(IDC_BILL_SUMMARY, "第一次");
    d.Click(IDC_BILL_SAVE);
    d.SetText(IDC_BILL_SUMMARY, "改过的说明");
    driver.OnNext<CBillEditorDlg>([&](EditorAt& back) {
      summaryBack = back.Text(IDC_BILL_SUMMARY);
      LeaveWithTheScrewRow(back);
    });
    d.Click(IDC_BILL_SAVE);
  });
  list.Click(IDC_PENDING_NEW_BILL);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(summaryBack.toStdString(), "改过的说明");
  proxy->HoldAnswersOf({});
}

}  // namespace
}  // namespace velk::bills
