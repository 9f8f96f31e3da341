// Every request ostrel sends that changes data, each run once on the real dialog against one
// kestrune process through the answer holder (server/testing/holding_proxy.h), the answer
// read from the server (the server committed) and never passed on, at a time-out of one
// second: what the user is told, what the server then holds, and what the screen shows.
#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "clientnet/request_call.h"
#include "clientnet/ui/testing/installed_program.h"
#include "clientnet/ui/testing/lost_answer_table.h"
#include "opening/equity_opening_dlg.h"
#include "opening/ledger_dialogs.h"
#include "opening/ledger_dlg_parts.h"
#include "opening/ledger_rows.h"
#include "opening/opening_ids.h"
#include "opening/row_add.h"
#include "opening/row_take_back.h"
#include "opening/start_accounts_dlg.h"
#include "opening_books.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/services/establish_accounts.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/kestrune_process.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::opening {
namespace {

using clientui::testing::Lost;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::OpeningEntry;

class OstrelLostAnswerTable : public ::testing::Test, public clientui::testing::LostOnTheWay {
 protected:
  QApplication* app = ui::testing::App();  // before the driver's timers
  velk::testing::KestruneProcess server;
  std::unique_ptr<velk::testing::ServerSession> admin;
  std::unique_ptr<velk::testing::BooksBuilder> make;
  testing::OpeningRecords ids;
  std::unique_ptr<velk::testing::HoldingProxy> proxy;
  clientui::ClientSession session;
  std::unique_ptr<clientui::testing::InstalledProgram> installed;
  DialogDriver driver;

  void SetUp() override {
    ASSERT_TRUE(server.AddAdministrator(velk::testing::kAdministrator, velk::testing::kAdministratorPassword))
        << server.lastError();
    ASSERT_TRUE(server.Start()) << server.lastError() << server.Output();
    admin = std::make_unique<velk::testing::ServerSession>(
        server.Session(velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '4'));
    ASSERT_EQ(admin->Login(), 1) << admin->lastMessage();
    make = std::make_unique<velk::testing::BooksBuilder>(*admin);
    ids = testing::MakeOpeningRecords(*make);
    proxy = std::make_unique<velk::testing::HoldingProxy>(server.requestPort());
    session.para = testing::OstrelPara(*admin, server.notifyPort());
    session.para.RequestPort = proxy->port();
    session.para.TimeOut = 1;
    installed = std::make_unique<clientui::testing::InstalledProgram>(session, "Ostrel");
  }
  std::vector<clientnet::_OPENING_ROW> Stored(int ledger) {
    clientnet::_NETSERVICE_PARA para = session.para;
    para.RequestPort = server.requestPort();
    return testing::ListedRows(para, ledger);
  }
  void Forget(const OpeningEntry& e) {
    clientnet::_NETSERVICE_PARA para = session.para;
    para.RequestPort = server.requestPort();
    EXPECT_GE(clientnet::RequestOpeningDelete(para, e.ledger, e.sub, e.member, e.relation, e.goods).status, 0);
  }
  std::string Shown() { return driver.Messages().Texts().join("|").toStdString(); }

  // One row of each ledger family, as the user met them.
  OpeningEntry Money() const { return {wire::LEDGER_CASH, ids.cash, 0, 0, 0, "10000.00"}; }
  OpeningEntry Goods() const { return {wire::LEDGER_STOCK, ids.area1, 0, 0, ids.goods1, "1000.00", 100}; }
  OpeningEntry Asset() const {
    return {wire::LEDGER_FIXED_ASSET, ids.truck, ids.handler, 0, 0, "12000.00", 1, 0, "12000.00"};
  }

  // Whether the dialog's list says it was not read (its title marked).
  static bool MarkedUnread(const QWidget& dialog) {
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [](const QLabel* l) { return l->text().endsWith(QString::fromUtf8(kListUnreadMark)); });
  }
  // In an outage the list cannot be read again: it is emptied and marked, never shown as if
  // it were the server's; "清空" (where there is one: it emptied the editor, and "退出" then
  // asked about figures no longer there) and "退出" look, and ask with both possibilities, No
  // keeping the dialog with the row in its editor.
  void LeaveInAnOutage(DialogAt<ui::CDialog>& d) {
    EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 0);
    EXPECT_TRUE(MarkedUnread(d.dialog()));
    if (d.Has(IDC_CLEAR)) {
      const QString figure = d.Text(IDC_AMOUNT);
      driver.Messages().PushAnswer(ui::IDNO);
      d.Click(IDC_CLEAR);
      EXPECT_EQ(d.Text(IDC_AMOUNT), figure);
    }
    driver.Messages().PushAnswer(ui::IDNO);
    d.Click(ui::IDCANCEL);
    EXPECT_TRUE(d->isVisible());
  }

  // The stored row taken back without an answer: the dialog lists the ledger again. Gone, the
  // row waits in the editor, the list no longer showing it, and "添加" stores it again, once;
  // still stored (the delete never arrived), that is said and the row stays listed. In an
  // outage the box says both, the list is emptied and marked, "退出" asks, and "添加" once the
  // server answers reads the list first and stores the row once.
  void TakeBackOf(const OpeningEntry& stored) {
    ASSERT_TRUE(make->AddOpening(stored));
    const std::unique_ptr<ui::CDialog> dlg = MakeLedgerDialog(stored.ledger, nullptr);
    driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& d) {
      Lose(*proxy, {wire::REQ_OPENING_DELETE});
      if (!Committed() || !Looked()) driver.Messages().PushAnswer(ui::IDOK);
      d.DoubleClickRow(IDC_ROW_LIST, 0);
      if (lost == Lost::kOutage) LeaveInAnOutage(d);
      Lose(*proxy, {});
      EXPECT_EQ(Stored(stored.ledger).size(), Committed() ? 0u : 1u);
      // nothing shown that the server no longer holds, nothing typed in the editor
      EXPECT_EQ(d.RowCount(IDC_ROW_LIST), Committed() ? 0 : 1);
      EXPECT_EQ(d.Text(IDC_AMOUNT).toStdString(), Committed() ? stored.money : "");
      if (Committed()) d.Click(IDC_ADD);
      EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 1);
      EXPECT_FALSE(MarkedUnread(d.dialog()));
      d.Click(ui::IDCANCEL);
    });
    dlg->DoModal();
    const std::string clear = stored.ledger == wire::LEDGER_CASH ? "" : std::string(kClearRowInDoubtQuestion) + "|";
    const std::string outage = std::string(kRowTakeBackUnknownText) + "|" + clear + kLeaveRowInDoubtQuestion;
    EXPECT_EQ(Shown(), lost == Lost::kOutage ? outage : Committed() ? "" : Said(kRowNotTakenBackText));
    EXPECT_EQ(Stored(stored.ledger).size(), 1u);
    Forget(stored);
  }

  // The row taken back as answered, then "添加" without an answer: the list read again shows
  // what the server stored (what the box asks the user to look at), then the box says it; a
  // second "添加" is refused by the server, or stores the row the first never brought: once.
  // In an outage one box says both, the list is emptied and marked, "退出" asks; the second
  // "添加" reads the list first and is refused.
  void AddOf(const OpeningEntry& stored) {
    ASSERT_TRUE(make->AddOpening(stored));
    const std::unique_ptr<ui::CDialog> dlg = MakeLedgerDialog(stored.ledger, nullptr);
    driver.OnNext<ui::CDialog>([&](DialogAt<ui::CDialog>& d) {
      d.DoubleClickRow(IDC_ROW_LIST, 0);
      ASSERT_TRUE(Stored(stored.ledger).empty());
      Lose(*proxy, {wire::REQ_OPENING_ADD});
      driver.Messages().PushAnswer(ui::IDOK);
      d.Click(IDC_ADD);
      if (lost == Lost::kOutage) {
        EXPECT_EQ(Shown(), kRowAddUnknownText);  // one box for one press
        LeaveInAnOutage(d);
      }
      Lose(*proxy, {});
      if (lost != Lost::kOutage) {
        EXPECT_EQ(Shown(), Said(clientnet::kAnswerLostText));
      }
      EXPECT_EQ(d.RowCount(IDC_ROW_LIST), Committed() && Looked() ? 1 : 0);  // what the server holds
      EXPECT_EQ(d.Text(IDC_AMOUNT).toStdString(), stored.money);             // the input kept
      driver.Messages().Clear();
      if (Committed()) driver.Messages().PushAnswer(ui::IDOK);  // the server's refusal
      d.Click(IDC_ADD);
      EXPECT_EQ(driver.Messages().Count(), Committed() ? 1 : 0);
      EXPECT_EQ(d.RowCount(IDC_ROW_LIST), 1);
      d.Click(ui::IDCANCEL);
    });
    dlg->DoModal();
    EXPECT_EQ(Stored(stored.ledger).size(), 1u);
    Forget(stored);
  }

  // The paid-in capital replaced (its old figure deleted, the new one added) with one of the
  // two requests lost: the dialog asks the server and says what it holds, keeping the typed
  // figure until it is stored; "确定" again stores it. In an outage the box says what may have
  // become of both figures, and "取消" asks; once the server answers, "取消" finds out first:
  // the typed figure stored is said and the dialog ends, none stored is asked about.
  void EquityWith(int lostRequest) {
    const OpeningEntry capital = {wire::LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "77600.00"};
    ASSERT_TRUE(make->AddOpening(capital));
    const QString name = QStringLiteral("实收资本初始余额");
    const bool deleted = lostRequest == wire::REQ_OPENING_ADD;  // the delete answered
    CPaidInCapitalDlg dlg(nullptr);
    driver.OnNext<CEquityOpeningDlg>([&](DialogAt<CEquityOpeningDlg>& d) {
      d.SetText(IDC_AMOUNT, "10000000");
      Lose(*proxy, {lostRequest});
      d.Click(ui::IDOK);
      EXPECT_EQ(driver.Messages().Count(), 1);
      EXPECT_NE(Shown(), clientnet::kAnswerLostText);  // it says what the server holds
      if (lost == Lost::kOutage) {
        const QString old = QString::fromUtf8(deleted ? kEquityOldGoneText : kEquityOldMayBeGoneText).arg("77600.00");
        const QString typed =
            QString::fromUtf8(deleted ? kEquityTypedMayBeStoredText : kEquityTypedNotStoredText).arg("10000000.00");
        EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(kEquityUnknownText).arg(name, old, typed)});
        driver.Messages().Clear();
        driver.Messages().PushAnswer(ui::IDNO);
        d.Click(ui::IDCANCEL);
        EXPECT_EQ(driver.Messages().Texts(),
                  QStringList{QString::fromUtf8(kEquityLeaveUnknownQuestion).arg(name, old, typed)});
        EXPECT_TRUE(d->isVisible());
        Lose(*proxy, {});
        driver.Messages().Clear();
        if (!deleted) driver.Messages().PushAnswer(ui::IDNO);
        d.Click(ui::IDCANCEL);
        EXPECT_EQ(driver.Messages().Texts(),
                  QStringList{deleted ? QString::fromUtf8(kEquityStoredText).arg(name, "10000000.00")
                                      : QString::fromUtf8(kEquityLeaveNotStoredQuestion)
                                            .arg(name, QString::fromUtf8(kEquityNothingHeldText))});
      }
      Lose(*proxy, {});
      if (d->isVisible()) {
        EXPECT_EQ(d.Text(IDC_AMOUNT), "10000000");
        d.Click(ui::IDOK);
      }
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    const std::vector<clientnet::_OPENING_ROW> rows = Stored(wire::LEDGER_PAID_IN_CAPITAL);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SumofMoney, 10000000);
    Forget(capital);
  }

 public:
  // ---- the rows ----

  // The typed figure refused after the old one was deleted, and the old one's put-back lost:
  // the refusal was said alone, as if the old figure were back, and in an outage the boxes
  // after it said the old figure "已经删除" where it may have been stored again. The refusal is
  // said with what became of the old figure: back (the look finds it: the refusal alone), not
  // stored again (the put-back never arrived), or either, in an outage, which "取消" then asks
  // about too; once the server answers, "取消" finds it back and ends without a word. The
  // typed figure stays for another "确定", which stores it.
  void EquityOldFigurePutBack() {
    const OpeningEntry capital = {wire::LEDGER_PAID_IN_CAPITAL, 0, 0, 0, 0, "77600.00"};
    ASSERT_TRUE(make->AddOpening(capital));
    const QString name = QStringLiteral("实收资本初始余额");
    const QString refusal = QString::fromUtf8(velk::testing::HoldingProxy::kRefusalText);
    const QString mayBeBack = QString::fromUtf8(kEquityOldMayBeBackText).arg("77600.00");
    CPaidInCapitalDlg dlg(nullptr);
    driver.OnNext<CEquityOpeningDlg>([&](DialogAt<CEquityOpeningDlg>& d) {
      d.SetText(IDC_AMOUNT, "10000000");
      if (Sent()) proxy->RefuseNextOf(wire::REQ_OPENING_ADD);  // the typed figure's add
      Lose(*proxy, {wire::REQ_OPENING_ADD});                   // the old figure's put-back
      d.Click(ui::IDOK);
      const auto refusedWith = [&](const QString& old) {
        return QString::fromUtf8(kEquityRefusedText).arg(refusal, old);
      };
      const QString said = !Sent() ? QString::fromUtf8(clientnet::MSG_NO_RESPONSE)
                           : lost == Lost::kRequest
                               ? refusedWith(QString::fromUtf8(kEquityOldNotPutBackText).arg("77600.00"))
                           : lost == Lost::kOutage ? refusedWith(mayBeBack)
                                                   : refusal;
      EXPECT_EQ(driver.Messages().Texts(), QStringList{said});
      if (lost == Lost::kOutage) {
        driver.Messages().Clear();
        driver.Messages().PushAnswer(ui::IDNO);
        d.Click(ui::IDCANCEL);
        const QString typed = QString::fromUtf8(kEquityTypedNotStoredText).arg("10000000.00");
        EXPECT_EQ(driver.Messages().Texts(),
                  QStringList{QString::fromUtf8(kEquityLeaveUnknownQuestion).arg(name, mayBeBack, typed)});
        EXPECT_TRUE(d->isVisible());
        Lose(*proxy, {});
        driver.Messages().Clear();
        d.Click(ui::IDCANCEL);  // the old figure found back: it ends without a word
        EXPECT_EQ(driver.Messages().Count(), 0);
        return;
      }
      Lose(*proxy, {});
      EXPECT_EQ(d.Text(IDC_AMOUNT), "10000000");
      d.Click(ui::IDOK);
    });
    const bool outage = lost == Lost::kOutage;
    EXPECT_EQ(dlg.DoModal(), outage ? ui::IDCANCEL : ui::IDOK);
    const std::vector<clientnet::_OPENING_ROW> rows = Stored(wire::LEDGER_PAID_IN_CAPITAL);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SumofMoney, outage ? 77600 : 10000000);
    Forget(capital);
  }

  void MoneyTakenBack() { TakeBackOf(Money()); }
  void GoodsTakenBack() { TakeBackOf(Goods()); }
  void AssetTakenBack() { TakeBackOf(Asset()); }
  void MoneyAdded() { AddOf(Money()); }
  void GoodsAdded() { AddOf(Goods()); }
  void AssetAdded() { AddOf(Asset()); }
  void EquityAdded() { EquityWith(wire::REQ_OPENING_ADD); }
  void EquityOldFigureDeleted() { EquityWith(wire::REQ_OPENING_DELETE); }

  // The accounts established without an answer: the box says they may be established or not;
  // with the answer lost a second "确定" is refused as established, never establishing twice. Last: nothing is
  // entered after it; the request lost first, the user leaving, so that it establishes once.
  void AccountsEstablished() {
    CStartAccountsDlg dlg(nullptr);
    driver.OnNext<CStartAccountsDlg>([&](DialogAt<CStartAccountsDlg>& d) {
      Lose(*proxy, {wire::REQ_ESTABLISH_ACCOUNTS});
      driver.Messages().PushAnswer(ui::IDOK);
      d.Click(ui::IDOK);
      Lose(*proxy, {});
      if (Committed()) {
        driver.Messages().PushAnswer(ui::IDOK);
        d.Click(ui::IDOK);
      }
      if (d->isVisible()) d.Click(ui::IDCANCEL);
    });
    dlg.DoModal();
    velk::testing::ServerSession accountant =
        server.Session(velk::testing::kAdministrator, velk::testing::kAdministratorPassword, '5');
    EXPECT_EQ(accountant.Login() == 1, Committed()) << accountant.lastMessage();  // established or not
    const std::string doubt = kEstablishInDoubtText;  // the words of establishing, not of a save
    EXPECT_EQ(Shown(), Committed() ? doubt + "|" + server::MSG_ALREADY_ESTABLISHED : Said(doubt));
  }
};

// Each round of trials found a lost-answer fault in a path the round before had not tried: a
// take-back that deleted a row without a word, a paid-in capital said to be saved while the
// server held none, and in an outage (the look failing too) a list that still showed a deleted
// row, two boxes for one add, a capital left at 0.00 by "取消" without a word. Every writing
// request ostrel sends is tried here with the server silent, the request lost on its way, its
// answer lost, and its answer lost with the server silent after it, on one server start.
TEST_F(OstrelLostAnswerTable, EveryRequestThatChangesDataIsSaidAndNeverDoubledWhenItsAnswerIsLost) {
  using T = OstrelLostAnswerTable;
  const std::vector<clientui::testing::LostAnswerRow<T>> rows = {
      {"a money ledger row taken back", &T::MoneyTakenBack},
      {"a goods ledger row taken back", &T::GoodsTakenBack},
      {"a fixed-asset row taken back", &T::AssetTakenBack},
      {"a money ledger row added", &T::MoneyAdded},
      {"a goods ledger row added", &T::GoodsAdded},
      {"a fixed-asset row added", &T::AssetAdded},
      {"the equity figure replaced", &T::EquityAdded},
      {"the equity figure's old figure deleted", &T::EquityOldFigureDeleted},
      {"the equity figure's old figure put back", &T::EquityOldFigurePutBack},
      {"the accounts established", &T::AccountsEstablished},
  };
  clientui::testing::RunLostAnswerTable(*this, "Ostrel", rows, [this] {
    Lose(*proxy, {});
    driver.Messages().Clear();
    EXPECT_TRUE(driver.AllDone());
  });
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::opening
