// The make-voucher dialog on established books: a registered sub-dialog fills it, the tabs,
// rows, colours and totals show the voucher by sub-number, "记帐" posts it with the typed
// summary or shows the server's refusal, and the start-mode and after-cancel rules decide
// when the dialog ends; against a kestrune process, a posting whose answer was lost is not
// sent again before the user has looked at the last voucher, nor after the look without a
// question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include "clientnet/account_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/save_in_doubt.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/query_voucher_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/testing/finance_books.h"
#include "finance/testing/quorvel_run.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::finance {
namespace {

using clientui::CListCtrlEx;
using testing::FinanceBooks;
using testing::TriggerCommand;
using ui::testing::App;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;

constexpr int IDC_GENERATE = 1110;

// The box that offers the last voucher, under the text that says why.
QString CheckLastVoucherBox(const char* why) {
  return QString::fromUtf8(why) + "\n" + QString::fromUtf8(kCheckLastVoucherQuestion);
}

// A voucher sub-dialog as the modules write them: "生成凭证" replaces the caller's lines with
// its voucher and ends with IDOK; "取消" leaves them.
class SampleVoucherDlg : public ui::CDialog {
 public:
  SampleVoucherDlg(QWidget* parent, VoucherLines* lines, VoucherLines voucher)
      : ui::CDialog(parent), m_lines(lines), m_voucher(std::move(voucher)) {
    setWindowTitle(QStringLiteral("示例凭证"));
    auto* root = new QVBoxLayout(this);
    ui::AddButtonRow(root, {{IDC_GENERATE, QStringLiteral("生成凭证")}, {ui::IDCANCEL, QStringLiteral("取消")}});
    connect(GetDlgItem<QAbstractButton>(IDC_GENERATE), &QAbstractButton::clicked, this, [this] {
      *m_lines = m_voucher;
      OnOK();
    });
  }

 private:
  VoucherLines* m_lines;
  VoucherLines m_voucher;
};

// Registers the sample under the command for the caller's life, making that voucher.
std::unique_ptr<ScopedVoucherDialog> RegisterSample(int id, const VoucherLines& voucher) {
  return std::make_unique<ScopedVoucherDialog>(id, [voucher](QWidget* parent, VoucherLines* lines) {
    return std::make_unique<SampleVoucherDlg>(parent, lines, voucher);
  });
}

class MakeVoucherDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }

  std::unique_ptr<ScopedVoucherDialog> Register(int id, const VoucherLines& voucher) {
    return RegisterSample(id, voucher);
  }

  // Three sub-numbers: bank from cash; cash from bank; two small cash lines against bank.
  VoucherLines ThreeTabs(const std::string& summary) {
    using namespace wire;
    const auto line = [&](int tab, int no, int ledger, int sub, int side, double money) {
      return books.Line(tab, no, ledger, sub, side, money, summary);
    };
    VoucherLines v = {
        line(1, 1, LEDGER_BANK, books.ids().bank, ACTION_DEBIT, 100),
        line(1, 2, LEDGER_CASH, books.ids().cash, ACTION_CREDIT, 100),
        line(2, 1, LEDGER_CASH, books.ids().cash, ACTION_DEBIT, 30.5),
        line(2, 2, LEDGER_BANK, books.ids().bank, ACTION_CREDIT, 30.5),
        line(3, 1, LEDGER_CASH, books.ids().cash, ACTION_DEBIT, 0.10),
        line(3, 2, LEDGER_CASH, books.ids().cash, ACTION_DEBIT, 0.20),
        line(3, 3, LEDGER_BANK, books.ids().bank, ACTION_CREDIT, 0.30),
    };
    v[2].Amount = 2;  // a quantity on a debit line shows in column 3
    v[0].Remark = "转存";
    return v;
  }

  FinanceBooks books;
  clientui::testing::InstalledProgram installed{books.session(), "Quorvel"};
};

// The voucher of three sub-numbers: one tab each, each showing its own lines, colours and
// totals; the summary typed with blanks around it is posted trimmed on every line, the
// dialog empties and says so.
TEST_F(MakeVoucherDlgTest, AVoucherOfThreeSubNumbersIsShownPerTabAndPostedWithTheTrimmedSummary) {
  auto sample = Register(ID_LOAN, ThreeTabs("提议的摘要"));
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  // A step runs once per dialog: the make-voucher dialog's step goes on after each nested
  // sub-dialog has ended, the sub-dialogs' steps queued behind it in the order they open.
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    EXPECT_FALSE(d->findChild<QAction*>(QString::number(ID_LOAN_REPAY))->isEnabled());  // nothing registered
    EXPECT_TRUE(d->findChild<QAction*>(QString::number(ID_QUERY_VOUCHER))->isEnabled());
    TriggerCommand(d.root(), ID_LOAN);  // returns once the sample has generated
    auto* tabs = d.template Get<QTabBar>(IDC_VOUCHER_TABS);
    ASSERT_EQ(tabs->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->tabText(i), QString("凭证分号-%1").arg(i + 1));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY), "提议的摘要");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_DATE, 0, 0), "2024-01-02");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_MAKER, 0, 0), "admin");
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_PARTNER), 0);
    auto* list = d.template Get<CListCtrlEx>(IDC_VOUCHER_LINES);
    // sub-number 1
    ASSERT_EQ(list->GetItemCount(), 2);
    const QStringList row0 = {"银行存款", "基本户", "", "", "100.00", "", "", "转存"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(list->GetItemText(0, c), row0[c]) << c;
    EXPECT_EQ(list->GetItemText(1, 6), "100.00");
    ui::COLORREF colour = 0;
    ASSERT_TRUE(list->GetCellBkColor(7, 0, colour));
    EXPECT_EQ(colour, kEvenRowColor);
    ASSERT_TRUE(list->GetCellBkColor(0, 1, colour));
    EXPECT_EQ(colour, kOddRowColor);
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "100.00");
    EXPECT_EQ(d.Text(IDC_CREDIT_TOTAL), "100.00");
    // sub-number 2: the quantity of a debit line
    tabs->setCurrentIndex(1);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 3), "2");
    EXPECT_EQ(list->GetItemText(0, 4), "30.50");
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "30.50");
    // sub-number 3: totals in cents
    tabs->setCurrentIndex(2);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "0.30");
    EXPECT_EQ(d.Text(IDC_CREDIT_TOTAL), "0.30");
    d.SaveScreenshot("make_voucher_three_tabs");
    d.PressEnter(IDC_VOUCHER_SUMMARY);  // Enter in the summary never ends the dialog
    EXPECT_TRUE(d->isVisible());
    d.SetText(IDC_VOUCHER_SUMMARY, "  期末调整  ");
    d.Click(IDC_POST_VOUCHER);
    EXPECT_TRUE(dlg.Lines().empty());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "凭证分号-1");
    EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY), "");
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "");
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_DATE), 0);
    d.Click(IDC_POST_VOUCHER);  // an empty voucher: nothing is sent, nothing said
    d.Click(ui::IDCANCEL);
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  ASSERT_EQ(driver.Messages().Count(), 1) << driver.Messages().Texts().join("|").toStdString();
  EXPECT_EQ(driver.Messages().Messages()[0].text, kPostedText);
  EXPECT_EQ(driver.Messages().Messages()[0].caption, kPostedCaption);

  const VoucherLines posted = books.Query(books.LastVoucherId("2024-01"));
  ASSERT_EQ(posted.size(), 7u);
  for (const auto& l : posted) EXPECT_EQ(l.Descript, "期末调整");
  EXPECT_EQ(posted[6].TabId, 3);
}

// The server refuses an unbalanced voucher: its words under "提示", and the voucher stays on
// screen as it was so that it can be corrected or replaced.
TEST_F(MakeVoucherDlgTest, ARefusedPostingShowsTheServersTextAndKeepsTheVoucher) {
  VoucherLines unbalanced = books.CashToBank(100);
  unbalanced[1].SumofMoney = 90;
  auto sample = Register(ID_LOAN, unbalanced);
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_LOAN);
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(dlg.Lines().size(), 2u);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);
    EXPECT_EQ(d.Text(IDC_CREDIT_TOTAL), "90.00");
    d.PressEscape();
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_EQ(driver.Messages().Messages()[0].text, "凭证借方金额与贷方金额不相等，不能保存！");
  EXPECT_EQ(driver.Messages().Messages()[0].caption, "提示");
}

// A voucher whose answer was lost on the way back was shown as failed ("网络通讯错误：接受应答
// 超时！") although the server had posted it; posting again posted it twice. The dialog says
// it may have been saved, keeps the voucher, and offers the last voucher: the voucher query
// opens on it, and it is the one just posted, once.
TEST_F(MakeVoucherDlgTest, APostingWhoseAnswerWasLostOffersTheLastVoucherInsteadOfAFailure) {
  velk::testing::HoldingProxy proxy(books.server().requestPort());
  books.session().para.RequestPort = proxy.port();
  books.session().para.TimeOut = 1;
  proxy.HoldAnswersOf({wire::REQ_VOUCHER_SAVE});
  auto sample = Register(ID_LOAN, books.CashToBank(42, "应答丢失的凭证"));
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_LOAN);
    d.Click(IDC_POST_VOUCHER);  // Yes: the query opens on the last voucher
    EXPECT_EQ(dlg.Lines().size(), 2u);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);
    EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY), "应答丢失的凭证");
    d.PressEscape();
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) {
    EXPECT_EQ(q.Text(IDC_QUERY_NUMBER), "1");
    EXPECT_EQ(q.CellText(IDC_QUERY_SUMMARY, 0, 0), "应答丢失的凭证");
    q.Click(ui::IDCANCEL);
  });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  // Esc after the look asks first: the voucher on screen may be stored.
  ASSERT_EQ(driver.Messages().Count(), 2) << driver.Messages().Texts().join("|").toStdString();
  EXPECT_EQ(driver.Messages().Messages()[0].text, CheckLastVoucherBox(clientnet::kAnswerLostText));
  EXPECT_EQ(driver.Messages().Messages()[0].type, ui::MB_YESNO | ui::MB_ICONQUESTION);
  EXPECT_EQ(driver.Messages().Messages()[1].text, kExitAfterLostPostQuestion);
  EXPECT_EQ(driver.Messages().Messages()[1].type, ui::MB_OKCANCEL | ui::MB_ICONINFORMATION);
  EXPECT_EQ(proxy.HeldAnswers(), 1);
  EXPECT_EQ(books.LastVoucherId("2024-01"), "202401000001");
}

// The dialog against the built kestrune run as a process, reached through the answer holder
// with a time-out of one second.
class MakeVoucherOnKestruneTest : public ::testing::Test {
 protected:
  QApplication* app = App();
  velk::testing::EstablishedProcess server;
  std::unique_ptr<velk::testing::HoldingProxy> proxy;
  clientui::ClientSession session;
  std::unique_ptr<clientui::testing::InstalledProgram> installed;

  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    proxy = std::make_unique<velk::testing::HoldingProxy>(server.process().requestPort());
    session = clientui::testing::SignInClient(proxy->port(), velk::testing::kAdministrator,
                                              velk::testing::kAdministratorPassword, '5');
    session.para.TimeOut = 1;
    installed = std::make_unique<clientui::testing::InstalledProgram>(session, "Quorvel");
  }

  // Money from the cash box into the bank account, on the financial day.
  VoucherLines CashToBank(double money, const std::string& summary) {
    VoucherLines v(2);
    for (std::size_t i = 0; i < v.size(); ++i) {
      v[i].TabId = 1;
      v[i].LineId = static_cast<int>(i) + 1;
      v[i].MakerId = session.para.MemberId;
      v[i].MakerStyle = session.para.MemberStyle;
      v[i].ServiceDate = session.finDate;
      v[i].Descript = summary;
      v[i].SumofMoney = money;
    }
    v[0].LedgerId = wire::LEDGER_BANK;
    v[0].SubId = server.books().bank;
    v[0].ActionType = wire::ACTION_DEBIT;
    v[1].LedgerId = wire::LEDGER_CASH;
    v[1].SubId = server.books().cash;
    v[1].ActionType = wire::ACTION_CREDIT;
    return v;
  }
  // The serial number of the financial month's last voucher, asked past the answer holder.
  int LastVoucherSerial() {
    clientnet::_NETSERVICE_PARA para = session.para;
    para.RequestPort = server.process().requestPort();
    int serial = 0;
    EXPECT_GE(clientnet::RequestVoucherLastId(para, "CUR", session.finDate.substr(0, 7), &serial).status, 0);
    return serial;
  }
};

// After the lost-answer question's No the dialog kept the voucher, and "记帐" again posted it a
// second time without a word. A posting in doubt is not sent again: the question comes back
// until the user looks at the last voucher, and the books hold the voucher once.
TEST_F(MakeVoucherOnKestruneTest, ASecondPostingAfterALostAnswerAsksInsteadOfPostingTwice) {
  auto sample = RegisterSample(ID_LOAN, CashToBank(42, "应答丢失的凭证"));
  proxy->HoldAnswersOf({wire::REQ_VOUCHER_SAVE});
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.Messages().PushAnswer(ui::IDNO);   // the lost answer: keep the voucher
  driver.Messages().PushAnswer(ui::IDNO);   // the second "记帐": not yet
  driver.Messages().PushAnswer(ui::IDYES);  // the third: look at the last voucher
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_LOAN);
    for (int post = 0; post < 3; ++post) d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);  // kept throughout
    d.PressEscape();
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) {
    EXPECT_EQ(q.Text(IDC_QUERY_NUMBER), "1");
    EXPECT_EQ(q.CellText(IDC_QUERY_SUMMARY, 0, 0), "应答丢失的凭证");
    q.Click(ui::IDCANCEL);
  });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  const QString again = CheckLastVoucherBox(clientui::kSaveInDoubtText);
  const QStringList expected = {CheckLastVoucherBox(clientnet::kAnswerLostText), again, again,
                                QString::fromUtf8(kExitAfterLostPostQuestion)};
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), expected.join("|").toStdString());
  EXPECT_EQ(proxy->HeldAnswers(), 1);
  EXPECT_EQ(LastVoucherSerial(), 1);
}

// The bill editor closed for its look at the list after a lost save and dropped its rows,
// which were nowhere when the save had never reached the server. This dialog runs its look
// (the voucher query) over itself: a posting lost on its way keeps the voucher through the
// look, and "记帐" afterwards, once the user says to post again, posts it once.
TEST_F(MakeVoucherOnKestruneTest, APostingLostOnItsWayKeepsTheVoucherThroughTheLookAndPostsItOnceAfter) {
  auto sample = RegisterSample(ID_LOAN, CashToBank(42, "未到服务器的凭证"));
  proxy->DropRequestsOf({wire::REQ_VOUCHER_SAVE});
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the last voucher
  driver.Messages().PushAnswer(ui::IDYES);  // not among the vouchers: post it again
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_LOAN);
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);
    EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY), "未到服务器的凭证");
    proxy->DropRequestsOf({});
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 0);  // posted, the dialog emptied
    d.PressEscape();
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) { q.Click(ui::IDCANCEL); });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  const QStringList expected = {CheckLastVoucherBox(clientnet::kAnswerLostText), QString::fromUtf8(kPostAgainQuestion),
                                QString::fromUtf8(kPostedText)};
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), expected.join("|").toStdString());
  EXPECT_EQ(LastVoucherSerial(), 1);
}

// After the lost answer's "是" the query showed the voucher the server had posted; back in
// the dialog, "记帐" posted an identical second voucher without a question. The first post
// after the look asks whether to post again: "否" sends nothing, and only "是" posts a second
// voucher, the user's choice made knowing the first.
TEST_F(MakeVoucherOnKestruneTest, TheFirstPostingAfterALookAtTheLastVoucherAsksBeforePostingAgain) {
  auto sample = RegisterSample(ID_LOAN, CashToBank(42, "应答丢失的凭证"));
  proxy->HoldAnswersOf({wire::REQ_VOUCHER_SAVE});
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the last voucher
  driver.Messages().PushAnswer(ui::IDNO);   // the voucher was in the query: not again
  driver.Messages().PushAnswer(ui::IDYES);  // the user wants a second one
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_LOAN);
    d.Click(IDC_POST_VOUCHER);
    proxy->HoldAnswersOf({});
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(proxy->Requests(wire::REQ_VOUCHER_SAVE), 1);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);  // kept
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 0);  // posted, the dialog emptied
    d.PressEscape();
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) {
    EXPECT_EQ(q.CellText(IDC_QUERY_SUMMARY, 0, 0), "应答丢失的凭证");
    q.Click(ui::IDCANCEL);
  });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  const QString again = QString::fromUtf8(kPostAgainQuestion);
  const QStringList expected = {CheckLastVoucherBox(clientnet::kAnswerLostText), again, again,
                                QString::fromUtf8(kPostedText)};
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), expected.join("|").toStdString());
  EXPECT_EQ(proxy->Requests(wire::REQ_VOUCHER_SAVE), 2);
  EXPECT_EQ(LastVoucherSerial(), 2);
}

// The question before posting again after the look had 是 as its default: Enter out of habit
// posted the voucher a second time. Answered by its default (the recorder's answer when none is
// scripted, as Enter on the box), it sends nothing and the voucher stays on screen.
TEST_F(MakeVoucherOnKestruneTest, TheQuestionBeforePostingAgainAnsweredByItsDefaultPostsNothing) {
  auto sample = RegisterSample(ID_LOAN, CashToBank(42, "应答丢失的凭证"));
  proxy->HoldAnswersOf({wire::REQ_VOUCHER_SAVE});
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the last voucher
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_LOAN);
    d.Click(IDC_POST_VOUCHER);
    proxy->HoldAnswersOf({});
    d.Click(IDC_POST_VOUCHER);  // the question, answered by its default
    EXPECT_EQ(proxy->Requests(wire::REQ_VOUCHER_SAVE), 1);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);  // kept
    driver.Messages().PushAnswer(ui::IDOK);       // "退出" asks: leave
    d.PressEscape();
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) { q.Click(ui::IDCANCEL); });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  const QStringList expected = {CheckLastVoucherBox(clientnet::kAnswerLostText), QString::fromUtf8(kPostAgainQuestion),
                                QString::fromUtf8(kExitAfterLostPostQuestion)};
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), expected.join("|").toStdString());
  EXPECT_EQ(LastVoucherSerial(), 1);
}

// The look itself met a server that did not answer: the query opened empty without a word,
// and "记帐" then posted the copy, the user having seen nothing. The query says its failure,
// does not open, and the posting stays in doubt: "记帐" asks the lost answer's question
// again, and the books hold the voucher once.
TEST_F(MakeVoucherOnKestruneTest, ALookThatFailedSaysSoAndLeavesThePostingInDoubt) {
  auto sample = RegisterSample(ID_LOAN, CashToBank(42, "应答丢失的凭证"));
  proxy->HoldAnswersOf({wire::REQ_VOUCHER_SAVE, wire::REQ_YEAR_LIST});
  CMakeVoucherDlg dlg(nullptr, nullptr, "");
  DialogDriver driver;
  driver.Messages().PushAnswer(ui::IDYES);  // the lost answer: look at the last voucher
  driver.Messages().PushAnswer(ui::IDOK);   // the query's failure
  driver.Messages().PushAnswer(ui::IDNO);   // "记帐" again: not now
  driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
    TriggerCommand(d.root(), ID_LOAN);
    d.Click(IDC_POST_VOUCHER);
    proxy->HoldAnswersOf({});
    d.Click(IDC_POST_VOUCHER);
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);  // kept
    d.PressEscape();
  });
  driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  const QStringList expected = {
      CheckLastVoucherBox(clientnet::kAnswerLostText), QString::fromUtf8(clientnet::MSG_ANSWER_TIMEOUT),
      CheckLastVoucherBox(clientui::kSaveInDoubtText), QString::fromUtf8(kExitAfterLostPostQuestion)};
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), expected.join("|").toStdString());
  EXPECT_EQ(proxy->Requests(wire::REQ_VOUCHER_SAVE), 1);
  EXPECT_EQ(LastVoucherSerial(), 1);
}

// When a Cancel of a sub-dialog ends the make-voucher dialog: a register's start mode whose
// dialog is cancelled closes it before it was ever usable; the fund transfer closes it in
// every mode, unposted voucher and all; any other Cancel keeps the voucher; a second
// sub-dialog's voucher replaces the first.
TEST_F(MakeVoucherDlgTest, TheStartModeAndTheAfterCancelRulesDecideWhetherTheDialogEnds) {
  const VoucherLines first = books.CashToBank(100, "第一张");
  const VoucherLines second = books.CashToBank(7, "第二张");
  auto loss = Register(ID_FIXED_ASSET_LOSS, first);
  auto transfer = Register(ID_FUND_TRANSFER, first);
  auto loan = Register(ID_LOAN, first);
  auto prepay = Register(ID_PREPAY, second);

  {  // start mode: the loss dialog opens at once; its Cancel ends everything
    CMakeVoucherDlg dlg(nullptr, nullptr, "FIXEDASSETLOSS");
    DialogDriver driver;
    driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(ui::IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(driver.AllDone());
  }
  {  // start mode: generated, the dialog shows the voucher; a start mode matches exactly
    CMakeVoucherDlg dlg(nullptr, nullptr, "FIXEDASSETLOSS");
    DialogDriver driver;
    driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
    driver.OnNext<CMakeVoucherDlg>([](auto& d) {
      EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);
      d.PressEscape();
    });
    dlg.DoModal();
    EXPECT_TRUE(driver.AllDone());
  }
  {  // no start mode: loss, loan and prepayment cancelled keep the voucher; generated, the
     // prepayment replaces it; the fund transfer's Cancel ends the dialog
    CMakeVoucherDlg dlg(nullptr, nullptr, "");
    DialogDriver driver;
    driver.OnNext<CMakeVoucherDlg>([&](auto& d) {
      TriggerCommand(d.root(), ID_LOAN);              // generated
      TriggerCommand(d.root(), ID_FIXED_ASSET_LOSS);  // cancelled
      EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY), "第一张");
      TriggerCommand(d.root(), ID_PREPAY);  // cancelled
      EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "100.00");
      EXPECT_EQ(dlg.Lines(), first);
      TriggerCommand(d.root(), ID_PREPAY);  // generated: replaces the voucher
      EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY), "第二张");
      EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "7.00");
      EXPECT_EQ(dlg.Lines(), second);
      TriggerCommand(d.root(), ID_FUND_TRANSFER);  // cancelled: ends the dialog
    });
    driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
    driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(ui::IDCANCEL); });
    driver.OnNext<SampleVoucherDlg>([](auto& d) { d.PressEscape(); });
    driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(IDC_GENERATE); });
    driver.OnNext<SampleVoucherDlg>([](auto& d) { d.Click(ui::IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
    EXPECT_EQ(dlg.Lines(), second);  // ended with the voucher unposted: discarded with the dialog
  }
}

// Opened with initial lines (a reversal from the account books), the dialog shows them at
// once, so that "记帐" posts them with the summary they came with.
TEST_F(MakeVoucherDlgTest, InitialLinesAreShownAtOnceAndPostAsTheyCame) {
  const VoucherLines initial = books.CashToBank(55.5, "冲正202401-000001号");
  CMakeVoucherDlg dlg(nullptr, &initial, "");
  DialogDriver driver;
  driver.OnNext<CMakeVoucherDlg>([](auto& d) {
    EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);
    EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY), "冲正202401-000001号");
    EXPECT_EQ(d.Text(IDC_DEBIT_TOTAL), "55.50");
    d.Click(IDC_POST_VOUCHER);
    d.PressEscape();
  });
  dlg.DoModal();
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_EQ(driver.Messages().Messages()[0].text, kPostedText);
  const VoucherLines posted = books.Query(books.LastVoucherId("2024-01"));
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].Descript, "冲正202401-000001号");
}

}  // namespace
}  // namespace velk::finance
