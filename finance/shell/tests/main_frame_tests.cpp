// quorvel's real start-up in-process, offscreen, against a real server with established
// books: the login filled by its ids, the frame with its bars and menu, what each built-in
// command does, the greying of commands without a dialog, the next financial day across a
// month-end and a year-end (and a year-end whose answer was lost in an outage), and the
// session renewed after another session's next day, or kept as it was when the server
// refuses the renewal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <set>

#include "clientnet/fin_year_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/ui/login_dlg.h"
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"
#include "clientnet/ui/server_password_dlg.h"
#include "finance/shell/about_dlg.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/login_info_bar.h"
#include "finance/shell/main_frame.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/next_fin_day.h"
#include "finance/shell/quorvel_startup.h"
#include "finance/testing/finance_books.h"
#include "finance/testing/quorvel_run.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/holding_proxy.h"
#include "wire/requests.h"

namespace velk::finance {
namespace {

using testing::FinanceBooks;
using testing::MorningOf;
using testing::QuorvelRun;
using ui::testing::App;
using ui::testing::Controls;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using ui::testing::WaitUntil;

// A dialog that a module would register under a frame command.
class ProbeDlg : public ui::CDialog {
 public:
  explicit ProbeDlg(QWidget* parent) : ui::CDialog(parent) { setWindowTitle(QStringLiteral("探测")); }
};

int MonitoredCount(velk::testing::TestServer& server, int requestNo) {
  int n = 0;
  for (const std::string& line : server.MonitorLines())
    if (line.find(std::to_string(requestNo)) != std::string::npos) ++n;
  return n;
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
};

// Signed in through the login's fields, the frame opens maximised under its title with the
// user and both dates in its bar; the commands without a dialog are greyed (32859 always),
// the frame's own ones are not.
TEST_F(MainFrameTest, SignsInAndOpensTheMaximisedFrameWithUserAndDates) {
  FinanceBooks books("2024-03-05");
  QuorvelRun quorvel(books);
  DialogDriver& driver = quorvel.driver();
  bool ran = false;
  EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
    ran = true;
    EXPECT_EQ(frame.windowTitle(), "Quorvel平台 - Quorvel");
    EXPECT_TRUE(frame.isMaximized());
    const Controls c(&frame);
    EXPECT_EQ(c.Text(IDC_INFO_USER), "admin");
    EXPECT_EQ(c.Text(IDC_INFO_SYS_DATE), "2024-03-05");
    EXPECT_EQ(c.Text(IDC_INFO_FIN_DATE), "2024-03-05");
    for (int id : {ID_MAKE_VOUCHER, ID_CASH_ACCOUNT_MANAGE, ID_BANK_ACCOUNT_MANAGE, ID_NEXT_FIN_DAY, ID_MODIFY_PASSWORD,
                   ID_APP_ABOUT})
      EXPECT_TRUE(frame.CommandAction(id)->isEnabled()) << id;
    for (int id : {ID_EXPENSE_SHEET, ID_QUERY_ACC_BOOK, ID_BALANCE_SHEET, ID_FIXED_ASSET_MANAGE, ID_INVT_STAT})
      EXPECT_FALSE(frame.CommandAction(id)->isEnabled()) << id;
    EXPECT_TRUE(clientui::CListCtrlEx::FinanceStyle());
    // maximised: the frame takes the screen once the window system has placed it
    const QSize screen = frame.screen()->availableGeometry().size();
    EXPECT_TRUE(WaitUntil([&] { return frame.frameGeometry().size() == screen; }))
        << frame.width() << "x" << frame.height();
    c.SaveScreenshot("quorvel_frame");
  }),
            0);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// What each command of the frame opens: About with its text, the password dialog on the
// session, the make-voucher dialog from the tool bar, a registered dialog with the frame as
// its parent; 32834 and 32835 do nothing, and a greyed command runs nothing.
TEST_F(MainFrameTest, EachCommandOpensItsDialogAndTheInertOnesNothing) {
  FinanceBooks books;
  ScopedFrameDialog probe(ID_BALANCE_SHEET, [](QWidget* frame) { return std::make_unique<ProbeDlg>(frame); });
  QuorvelRun quorvel(books);
  DialogDriver& driver = quorvel.driver();
  QWidget* probeParent = nullptr;
  driver.OnNext<CAboutDlg>([](DialogAt<CAboutDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "About Quorvel");
    bool found = false;
    for (QLabel* l : d->findChildren<QLabel*>()) found = found || l->text() == kAboutText;
    EXPECT_TRUE(found);
    d.Click(ui::IDOK);
  });
  driver.OnNext<clientui::CModifyCurUserPwdDlg>([](auto& d) { d.Click(ui::IDCANCEL); });
  driver.OnNext<clientui::CModifyCurUserPwdDlg>([](auto& d) { d.PressEscape(); });
  driver.OnNext<CMakeVoucherDlg>([](DialogAt<CMakeVoucherDlg>& d) {
    EXPECT_EQ(d->windowTitle(), "制作记帐凭证");
    EXPECT_EQ(d.CellText(IDC_VOUCHER_MAKER, 0, 0), "admin");
    d.PressEscape();
  });
  driver.OnNext<ProbeDlg>([&](DialogAt<ProbeDlg>& d) {
    probeParent = d->parentWidget();
    d.PressEscape();
  });
  CMainFrame* frameSeen = nullptr;
  EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
    frameSeen = &frame;
    frame.RunCommand(ID_APP_ABOUT);
    frame.RunCommand(ID_MODIFY_PASSWORD);
    Controls(&frame).Click(ID_MODIFY_PASSWORD);  // the bar's button runs the same command
    frame.CommandAction(ID_MAKE_VOUCHER)->trigger();
    EXPECT_TRUE(frame.CommandAction(ID_BALANCE_SHEET)->isEnabled());
    frame.RunCommand(ID_BALANCE_SHEET);
    frame.RunCommand(ID_CASH_ACCOUNT_MANAGE);
    frame.RunCommand(ID_BANK_ACCOUNT_MANAGE);
    frame.RunCommand(ID_EXPENSE_SHEET);
    frame.RunCommand(ID_QUERY_ACC_BOOK);
  }),
            0);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(probeParent, frameSeen);
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// A cancelled login ends the program at once: no frame, no message.
TEST_F(MainFrameTest, ACancelledLoginEndsWithoutAWindowOrAMessage) {
  QTemporaryDir dir;
  DialogDriver driver;
  driver.OnNext<clientui::CLoginDlg>([](auto& d) { d.PressEscape(); });
  EXPECT_EQ(clientui::RunClient(QuorvelProgram(dir.filePath("velk.ini").toStdString())), 0);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<CMainFrame*>(w), nullptr);
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(driver.Messages().Count(), 0);
}

// The next financial day against the real server: an ordinary day asks nothing; the last day
// of a month or of the year asks its own question, and No sends nothing; Yes settles and
// shows the new dates, the session going on with the new timestamp; a day the server's
// clock has not reached is refused with the server's words and nothing changes.
TEST_F(MainFrameTest, TheNextFinancialDayAsksAtMonthAndYearEndsAndShowsTheNewDates) {
  struct Case {
    const char* finDate;
    const char* clockDate;  // where the clock stands when the command runs
    int answer;             // to the question, if one comes
    const char* question;   // nullptr: none expected
    const char* caption;
    bool sent;
    const char* finAfter;
    const char* refusal;  // the server's message, or nullptr
  };
  const Case cases[] = {
      {"2024-02-28", "2024-02-29", ui::IDYES, nullptr, nullptr, true, "2024-02-29", nullptr},
      {"2024-02-29", "2024-03-01", ui::IDNO, kMonthEndQuestion, kMonthEndCaption, false, "2024-02-29", nullptr},
      {"2024-02-29", "2024-03-01", ui::IDYES, kMonthEndQuestion, kMonthEndCaption, true, "2024-03-01", nullptr},
      {"2024-12-31", "2025-01-01", ui::IDNO, kYearEndQuestion, kYearEndCaption, false, "2024-12-31", nullptr},
      {"2024-12-31", "2025-01-01", ui::IDYES, kYearEndQuestion, kYearEndCaption, true, "2025-01-01", nullptr},
      {"2024-03-05", "2024-03-05", ui::IDYES, nullptr, nullptr, true, "2024-03-05", "财务日期不能晚于系统时钟！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.finDate) + " answer " + std::to_string(c.answer));
    FinanceBooks books(c.finDate);
    QuorvelRun quorvel(books);
    DialogDriver& driver = quorvel.driver();
    driver.Messages().PushAnswer(c.answer);
    std::string timestampBefore, timestampAfter;
    EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
      books.server().ClearNotices();
      const int sentBefore = MonitoredCount(books.server(), 99998);
      timestampBefore = clientnet::ParaText(NetPara().Timestamp);
      books.MoveClockTo(MorningOf(c.clockDate));
      Controls(&frame).Click(ID_NEXT_FIN_DAY);
      EXPECT_EQ(MonitoredCount(books.server(), 99998) > sentBefore, c.sent);
      EXPECT_EQ(Controls(&frame).Text(IDC_INFO_FIN_DATE).toStdString(), c.finAfter);
      EXPECT_EQ(FinDate(), c.finAfter);
      if (c.sent && !c.refusal) {
        EXPECT_EQ(Controls(&frame).Text(IDC_INFO_SYS_DATE).toStdString(), c.clockDate);
        // the next request passes with the session as it now stands
        EXPECT_EQ(clientnet::RequestLogin(NetPara(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr).status, 1);
      }
      timestampAfter = clientnet::ParaText(NetPara().Timestamp);
    }),
              0);
    std::vector<ui::MessageRecorder::Message> messages = driver.Messages().Messages();
    std::size_t next = 0;
    if (c.question) {
      ASSERT_GT(messages.size(), next);
      EXPECT_EQ(messages[next].text, c.question);
      EXPECT_EQ(messages[next].caption, c.caption);
      EXPECT_EQ(messages[next].type, ui::MB_YESNO | ui::MB_ICONQUESTION);
      ++next;
    }
    if (c.refusal) {
      ASSERT_GT(messages.size(), next);
      EXPECT_EQ(messages[next].text, c.refusal);
      EXPECT_EQ(messages[next].caption, "提示");
      EXPECT_EQ(timestampAfter, timestampBefore);
      ++next;
    }
    EXPECT_EQ(messages.size(), next) << driver.Messages().Texts().join("|").toStdString();
    if (c.sent && !c.refusal && std::string(c.finDate) == "2024-12-31") {
      books.SignIn();  // the books' own session: its timestamp is of the day before
      std::vector<clientnet::_YEAR_ITEM> years;
      clientnet::RequestYearList(books.session().para, &years);
      bool closed = false;
      for (const auto& y : years) closed = closed || (y.TheYear == "2024" && y.IsCurrent == 0);
      EXPECT_TRUE(closed);
    }
  }
}

// Another session advances the day: the server's notice 998 reaches the frame through its
// real notification thread, the session is renewed by 91001, both dates show, and the frame's
// next request passes (its old timestamp is refused from then on).
TEST_F(MainFrameTest, TheFrameRenewsItsSessionAfterAnotherSessionsNextDay) {
  FinanceBooks books("2024-03-05");
  QuorvelRun quorvel(books);
  DialogDriver& driver = quorvel.driver();
  EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
    ASSERT_TRUE(WaitUntil([&] { return !books.server().notify().Clients().empty(); }));
    books.NextFinDay();  // another session: the books' own, on 2024-03-06
    ASSERT_EQ(books.session().finDate, "2024-03-06");
    EXPECT_TRUE(WaitUntil([&] { return Controls(&frame).Text(IDC_INFO_FIN_DATE) == "2024-03-06"; }));
    EXPECT_EQ(Controls(&frame).Text(IDC_INFO_SYS_DATE), "2024-03-06");
    const testing::VoucherLines lines = books.CashToBank(10);
    EXPECT_EQ(clientnet::RequestVoucherSave(NetPara(), &lines).status, 0);
  }),
            0);
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// The renewal on 998 refused (another session of the user, on the server's next day, set a
// new password): the frame asks once for the password the server holds now and, not given
// it, keeps its timestamp, both dates and its bar as they were, with no box besides.
TEST_F(MainFrameTest, ARefusedRenewalLeavesTheSessionAndItsBarAsTheyWere) {
  FinanceBooks books("2024-03-05");
  QuorvelRun quorvel(books);
  DialogDriver& driver = quorvel.driver();
  driver.OnNext<clientui::CServerPasswordDlg>([](DialogAt<clientui::CServerPasswordDlg>& d) { d.Click(ui::IDCANCEL); });
  EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
    ASSERT_TRUE(WaitUntil([&] { return !books.server().notify().Clients().empty(); }));
    const std::string timestamp = clientnet::ParaText(NetPara().Timestamp);
    const int logins = MonitoredCount(books.server(), wire::REQ_LOGIN);
    books.MoveClockTo(MorningOf("2024-03-06"));  // the server's next request posts 998
    ASSERT_GE(clientnet::RequestChangePassword(books.session().para, "elsewhere").status, 0);
    ASSERT_TRUE(WaitUntil([&] { return MonitoredCount(books.server(), wire::REQ_LOGIN) > logins; }));
    EXPECT_EQ(clientnet::ParaText(NetPara().Timestamp), timestamp);
    EXPECT_EQ(SysDate(), "2024-03-05");
    EXPECT_EQ(FinDate(), "2024-03-05");
    const Controls c(&frame);
    EXPECT_EQ(c.Text(IDC_INFO_USER), "admin");
    EXPECT_EQ(c.Text(IDC_INFO_SYS_DATE), "2024-03-05");
    EXPECT_EQ(c.Text(IDC_INFO_FIN_DATE), "2024-03-05");
  }),
            0);
  EXPECT_TRUE(driver.AllDone()) << driver.Pending().join(",").toStdString();
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
}

// A year-end whose answer was lost, the server then silent while the program looked for the
// outcome and while the notice of the new day asked for a renewal: the box says that the
// settlement may or may not be made. Once the server answers, the next press looks at the
// server's day first: the year-end was made, so it says so and shows the new day, without
// asking the year-end question again or moving a second day; the session goes on.
TEST_F(MainFrameTest, AYearEndLostInAnOutageIsLookedAtByTheNextPressAndNeitherAskedNorMadeAgain) {
  FinanceBooks books("2024-12-31");
  velk::testing::HoldingProxy proxy(books.server().requestPort());
  QuorvelRun quorvel(books);
  DialogDriver& driver = quorvel.driver();
  driver.Messages().PushAnswer(ui::IDYES);  // the year-end question
  EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
    ASSERT_TRUE(WaitUntil([&] { return !books.server().notify().Clients().empty(); }));
    NetPara().RequestPort = proxy.port();
    NetPara().TimeOut = 1;
    books.MoveClockTo(MorningOf("2025-01-01"));
    proxy.HoldAnswersOf({wire::REQ_NEXT_FIN_DAY});
    proxy.FreezeOnceHeld(true);
    Controls(&frame).Click(ID_NEXT_FIN_DAY);
    EXPECT_EQ(Controls(&frame).Text(IDC_INFO_FIN_DATE), "2024-12-31");
    // the move and the look given up; then the renewal the notice of the new day asks for
    EXPECT_TRUE(WaitUntil([&] { return proxy.GivenUp() >= 3; }));
    proxy.HoldAnswersOf({});
    proxy.FreezeOnceHeld(false);
    proxy.Freeze(false);
    Controls(&frame).Click(ID_NEXT_FIN_DAY);
    EXPECT_EQ(Controls(&frame).Text(IDC_INFO_FIN_DATE), "2025-01-01");
    EXPECT_EQ(FinDate(), "2025-01-01");
    EXPECT_EQ(proxy.Requests(wire::REQ_NEXT_FIN_DAY), 1);
    std::vector<clientnet::_YEAR_ITEM> years;
    ASSERT_GE(clientnet::RequestYearList(NetPara(), &years).status, 0);
    bool closed = false;
    for (const auto& y : years) closed = closed || (y.TheYear == "2024" && y.IsCurrent == 0);
    EXPECT_TRUE(closed);
  }),
            0);
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(),
            std::string(kYearEndQuestion) + "|" +
                DayMoveOutcomeText(DayMoveFound::kUnknown, DayStep::YearEnd, clientnet::MSG_ANSWER_TIMEOUT, "") + "|" +
                DayMoveOutcomeText(DayMoveFound::kMovedBefore, DayStep::YearEnd, "", "2025-01-01"));
}

// A move whose connection the server closed without an answer (it could not tell whether its
// commit held) was said with the words of a time-out nobody waited for, where every other
// action says the connection closed. Its box begins as theirs do, whether the look found the
// day moved or got no answer either.
TEST_F(MainFrameTest, ANextFinancialDayWhoseConnectionClosedWithoutAnAnswerSaysSo) {
  struct Case {
    const char* name;
    std::set<int> closed;  // the answers held back and their connections closed
    DayMoveFound found;
    const char* dayShown;
  };
  const Case cases[] = {
      {"the look answered", {wire::REQ_NEXT_FIN_DAY}, DayMoveFound::kMoved, "2024-03-06"},
      {"the look closed too", {wire::REQ_NEXT_FIN_DAY, wire::REQ_LOGIN}, DayMoveFound::kUnknown, "2024-03-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceBooks books("2024-03-05");
    velk::testing::HoldingProxy proxy(books.server().requestPort());
    QuorvelRun quorvel(books);
    DialogDriver& driver = quorvel.driver();
    EXPECT_EQ(quorvel.Run([&](CMainFrame& frame) {
      NetPara().RequestPort = proxy.port();
      NetPara().TimeOut = 1;
      books.MoveClockTo(MorningOf("2024-03-06"));
      proxy.CloseHeld(true);
      proxy.HoldAnswersOf(c.closed);
      Controls(&frame).Click(ID_NEXT_FIN_DAY);
      proxy.HoldAnswersOf({});
      proxy.CloseHeld(false);
      EXPECT_EQ(Controls(&frame).Text(IDC_INFO_FIN_DATE), c.dayShown);
    }),
              0);
    EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(),
              DayMoveOutcomeText(c.found, DayStep::SameMonth, clientnet::MSG_CONNECTION_CLOSED, "2024-03-06"));
  }
}

}  // namespace
}  // namespace velk::finance
