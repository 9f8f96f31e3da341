// Every request quorvel sends that changes data, each run once on the real dialog against one
// kestrune process through the answer holder (server/testing/holding_proxy.h), the answer
// read from the server (the server committed) and never passed on, at a time-out of one
// second: what the user is told, what the server then holds, and what the screen shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clientnet/fin_year_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/request_call.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/save_in_doubt.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "clientnet/ui/testing/lost_answer_table.h"
#include "clientnet/ui/testing/password_change.h"
#include "clientnet/voucher_query_requests.h"
#include "finance/shell/deferred_item_dlg.h"
#include "finance/shell/fixed_asset_dlg.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/holding_register.h"
#include "finance/shell/login_info_bar.h"
#include "finance/shell/main_frame.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/next_fin_day.h"
#include "finance/shell/query_voucher_dlg.h"
#include "finance/shell/voucher_commands.h"
#include "finance/shell/voucher_reversal.h"
#include "finance/testing/quorvel_run.h"
#include "platform/clock/clock.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "server/testing/kestrune_process.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::finance {
namespace {

using ui::testing::DialogAt;
using ui::testing::DialogDriver;

std::string TwoDaysBeforeToday() {
  clock::DateTime today;
  clock::ParseDate(velk::testing::SystemToday(), today);
  return clock::FormatDate(clock::AddDays(today, -2));
}

class QuorvelLostAnswerTable : public ::testing::Test, public clientui::testing::LostOnTheWay {
 protected:
  QApplication* app = ui::testing::App();  // before the driver's timers
  // Established two days before the server's day, so that the financial day can move on
  // twice: with its answer lost and in an outage.
  velk::testing::EstablishedProcess server{TwoDaysBeforeToday()};
  const velk::testing::StandardBooks& b = server.books();
  std::unique_ptr<velk::testing::HoldingProxy> proxy;
  clientui::ClientSession session;
  std::unique_ptr<clientui::testing::InstalledProgram> installed;
  // What the start-up keeps beside the windows: reads the server left unanswered are made
  // again once it answers.
  std::unique_ptr<clientui::SessionNotices> notices;
  DialogDriver driver;

  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    proxy = std::make_unique<velk::testing::HoldingProxy>(server.process().requestPort());
    session = clientui::testing::SignInClient(proxy->port(), velk::testing::kAdministrator,
                                              velk::testing::kAdministratorPassword, '5');
    session.para.TimeOut = 1;
    installed = std::make_unique<clientui::testing::InstalledProgram>(session, "Quorvel");
    notices = std::make_unique<clientui::SessionNotices>(session, clientui::ClientProgram{});
  }
  // The connection record past the answer holder, for what the server holds.
  clientnet::_NETSERVICE_PARA Direct() {
    clientnet::_NETSERVICE_PARA para = session.para;
    para.RequestPort = server.process().requestPort();
    return para;
  }
  std::string Shown() { return driver.Messages().Texts().join("|").toStdString(); }
  // The financial day the server keeps, read past the answer holder.
  std::string ServerDay() {
    std::string sysDate, finDate;
    clientnet::_NETSERVICE_PARA direct = Direct();
    EXPECT_EQ(clientnet::SignIn(direct, &sysDate, &finDate).status, 1);
    return finDate;
  }
  std::string LastVoucherId() {
    int serial = 0;
    const std::string month = session.finDate.substr(0, 7);
    EXPECT_GE(clientnet::RequestVoucherLastId(Direct(), "CUR", month, &serial).status, 0);
    char id[16];
    std::snprintf(id, sizeof id, "%.4s%.2s%06d", month.c_str(), month.c_str() + 5, serial);
    return id;
  }
  VoucherLines Voucher(const std::string& id) {
    VoucherLines lines;
    EXPECT_GE(clientnet::RequestVoucherQuery(Direct(), "CUR", id, &lines).status, 0);
    return lines;
  }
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
    v[0].SubId = b.bank;
    v[0].ActionType = wire::ACTION_DEBIT;
    v[1].LedgerId = wire::LEDGER_CASH;
    v[1].SubId = b.cash;
    v[1].ActionType = wire::ACTION_CREDIT;
    return v;
  }
  // Posts a voucher in the make-voucher dialog with the posting lost: "记帐", then "记帐" again
  // after the box's No, which asks instead of posting. The voucher stays on screen. The dialog
  // opens with `initial` lines, or `fill` makes them. In an outage the box's Yes looks for the
  // last voucher, which the silent server does not show: the query says so and never opens
  // on what it could not read, and the posting stays in doubt. "退出" then asks, and its
  // Cancel keeps the voucher on screen; asked again, OK leaves.
  void PostTwiceLosingTheFirst(const VoucherLines* initial,
                               const std::function<void(DialogAt<CMakeVoucherDlg>&)>& fill = {}) {
    const std::string before = LastVoucherId();
    const int sent = proxy->Requests(wire::REQ_VOUCHER_SAVE);
    const bool lookInTheOutage = lost == clientui::testing::Lost::kOutage;
    CMakeVoucherDlg dlg(nullptr, initial, "");
    driver.Messages().PushAnswer(lookInTheOutage ? ui::IDYES : ui::IDNO);  // the lost answer
    if (lookInTheOutage) driver.Messages().PushAnswer(ui::IDOK);           // the failed look
    driver.Messages().PushAnswer(ui::IDNO);                                // the second "记帐": not yet
    driver.OnNext<CMakeVoucherDlg>([&](DialogAt<CMakeVoucherDlg>& d) {
      if (fill) fill(d);
      Lose(*proxy, {wire::REQ_VOUCHER_SAVE});
      d.Click(IDC_POST_VOUCHER);
      d.Click(IDC_POST_VOUCHER);
      EXPECT_EQ(d.RowCount(IDC_VOUCHER_LINES), 2);
      if (Sent()) driver.Messages().PushAnswer(ui::IDCANCEL);  // "退出" while the post is in doubt: not yet
      d.Click(ui::IDCANCEL);
      EXPECT_EQ(d->isVisible(), Sent());
      if (Sent()) d.PressEscape();  // asked again: OK
    });
    dlg.DoModal();
    const std::string question = std::string("\n") + kCheckLastVoucherQuestion;
    const std::string failed = clientnet::MSG_NO_RESPONSE;
    const std::string lookFailed = lookInTheOutage ? failed + "|" : "";
    const std::string leave = std::string("|") + kExitAfterLostPostQuestion;
    EXPECT_EQ(Shown(), Sent() ? clientnet::kAnswerLostText + question + "|" + lookFailed + clientui::kSaveInDoubtText +
                                    question + leave + leave
                              : failed + "|" + failed);  // the failure, and the failure again
    EXPECT_EQ(proxy->Requests(wire::REQ_VOUCHER_SAVE) - sent, Sent() ? 1 : 0);
    EXPECT_EQ(LastVoucherId() != before, Committed());  // posted once, or not at all
  }
  // A cell of the register saved with Enter, as a user does, its save (`requestNo`) lost.
  template <class Register>
  void SaveACellOfTheRegister(int requestNo, int listId, int column, const QString& typed) {
    Register dlg;
    driver.OnNext<Register>([&](DialogAt<Register>& d) {
      d.template Get<QComboBox>(IDC_OWNER_PICKER)->showPopup();
      auto* list = d.template Get<clientui::CListCtrlEx>(listId);
      ASSERT_EQ(list->rowCount(), 1);
      const QPointF at = QRectF(list->visualRect(list->model()->index(0, column))).center();
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &e);
      }
      const QString stored = list->GetItemText(0, column);
      d.template Get<QLineEdit>(IDC_CELL_EDITOR)->selectAll();
      d.Type(IDC_CELL_EDITOR, typed);
      // The list not read again is marked so before the box says anything.
      driver.Messages().PushAnswer(ui::IDOK, [&] { EXPECT_EQ(list->IsUnread(), !Looked()); });
      Lose(*proxy, {requestNo});
      d.PressEnter(IDC_CELL_EDITOR);
      Lose(*proxy, {});
      // The list read again shows what the server stored (nothing, from a silent server); the
      // box says what it shows of the row, or, the list not read, that the value may or may not
      // be stored.
      EXPECT_EQ(list->rowCount(), Looked() ? 1 : 0);
      EXPECT_EQ(list->IsUnread(), !Looked());
      if (Looked()) {
        EXPECT_EQ(list->GetItemText(0, column), Committed() ? typed : stored);
      }
      // Once the server answers a request again, whichever window sent it, the list is read
      // again without the owner chosen anew.
      std::vector<clientnet::_YEAR_ITEM> years;
      ASSERT_GE(clientnet::RequestYearList(session.para, &years).status, 0);
      EXPECT_TRUE(ui::testing::WaitUntil([&] { return list->rowCount() == 1 && !list->IsUnread(); }, 5000))
          << "not read again once the server answered";
      EXPECT_EQ(list->GetItemText(0, column), Committed() ? typed : stored);
      d.Click(ui::IDCANCEL);
    });
    selectlib::testing::ChooseInNextPopup(driver, {"企业成员目录", "销售部", "经办甲"});
    dlg.DoModal();
    const std::string timeout = clientnet::MSG_ANSWER_TIMEOUT;
    const char* found = !Looked() ? kHoldingSaveInDoubtText : Committed() ? kHoldingSavedText : kHoldingNotSavedText;
    EXPECT_EQ(Shown(), Said(timeout + found));
  }

 public:
  // ---- the rows ----

  void VoucherPosted() {
    const VoucherLines lines = CashToBank(42, "应答丢失的凭证");
    PostTwiceLosingTheFirst(&lines);
  }

  void ReversalPosted() {
    clientnet::_NETSERVICE_PARA direct = Direct();
    const VoucherLines original = CashToBank(17, "将被冲正的凭证");
    ASSERT_EQ(clientnet::RequestVoucherSave(direct, &original).status, 0);
    const VoucherLines reversal = ReversalOf(Voucher(LastVoucherId()));
    // "查询凭证" opens on the last voucher, and "制作冲正" brings its reversal back to post.
    PostTwiceLosingTheFirst(nullptr, [&](DialogAt<CMakeVoucherDlg>& d) {
      driver.OnNext<CQueryVoucherDlg>([](DialogAt<CQueryVoucherDlg>& q) { q.Click(IDC_MAKE_REVERSAL); });
      testing::TriggerCommand(d.root(), ID_QUERY_VOUCHER);
      EXPECT_EQ(d.Text(IDC_VOUCHER_SUMMARY).toStdString(), reversal[0].Descript);
    });
  }

  // The next financial day that got no answer: the program looks at the day the server keeps
  // and says what it found, or, when the look gets no answer either, that the day may or may
  // not have moved; the next press then looks first, and moves no second day unseen, while
  // the server is still silent nor once it answers. Its next request carries the session the
  // server knows. Last: the day moves with its answer lost, and in the outage.
  void NextFinancialDay() {
    Lose(*proxy, {wire::REQ_NEXT_FIN_DAY});
    CMainFrame frame;
    const auto dayShown = [&] { return ui::testing::Controls(&frame).Text(IDC_INFO_FIN_DATE).toStdString(); };
    const std::string before = dayShown();
    const DayStep step = NextDayStep(before);
    const std::string question =
        step == DayStep::SameMonth ? ""
                                   : std::string(step == DayStep::YearEnd ? kYearEndQuestion : kMonthEndQuestion) + "|";
    if (!question.empty()) driver.Messages().PushAnswer(ui::IDYES);
    frame.RunCommand(ID_NEXT_FIN_DAY);
    const std::string lostBox = Shown();
    const int moves = proxy->Requests(wire::REQ_NEXT_FIN_DAY);
    if (lost == clientui::testing::Lost::kOutage) {
      driver.Messages().Clear();
      frame.RunCommand(ID_NEXT_FIN_DAY);  // the server still silent: the look fails, nothing sent
      EXPECT_EQ(Shown(), DayMoveOutcomeText(DayMoveFound::kUnknown, step, clientnet::MSG_NO_RESPONSE, ""));
    }
    Lose(*proxy, {});
    const std::string serverDay = ServerDay();
    EXPECT_EQ(serverDay != before, Committed());
    const DayMoveFound found = !Looked()     ? DayMoveFound::kUnknown
                               : Committed() ? DayMoveFound::kMoved
                                             : DayMoveFound::kNotMoved;
    EXPECT_EQ(lostBox, question + Said(DayMoveOutcomeText(found, step, clientnet::MSG_ANSWER_TIMEOUT, serverDay)));
    EXPECT_EQ(dayShown(), Looked() ? serverDay : before);
    if (lost == clientui::testing::Lost::kOutage) {
      driver.Messages().Clear();
      frame.RunCommand(ID_NEXT_FIN_DAY);  // the server answers: the day it moved to, said and shown
      EXPECT_EQ(Shown(), DayMoveOutcomeText(DayMoveFound::kMovedBefore, step, "", serverDay));
      EXPECT_EQ(dayShown(), serverDay);
    }
    EXPECT_EQ(proxy->Requests(wire::REQ_NEXT_FIN_DAY), moves);
    EXPECT_EQ(ServerDay(), serverDay);
    std::vector<clientnet::_YEAR_ITEM> years;
    EXPECT_GE(clientnet::RequestYearList(session.para, &years).status, 0) << "the program's next request is refused";
  }

  void FixedAssetRegister() {
    SaveACellOfTheRegister<CFixedAssetDlg>(wire::REQ_ASSET_UPDATE, IDC_FIXED_ASSET_LIST, 5, "30");
  }

  void DeferredItemRegister() {
    SaveACellOfTheRegister<CDeferredItemDlg>(wire::REQ_DEFERRED_UPDATE, IDC_DEFERRED_ITEM_LIST, 3, "10");
  }

  // A password change that got no answer: the program signs its next requests with the
  // password the server holds, and says which one that is.
  void PasswordChanged() {
    clientui::testing::ChangePasswordLosingTheAnswer(
        *this, *proxy, driver, session.para,
        [this](const std::string& oldPassword, const std::string& newPassword) {
          return clientui::testing::ChangePasswordInTheDialog(driver, session.para, oldPassword, newPassword);
        },
        clientui::kPwdChangedText);
  }
};

// Each round of trials found a lost-answer fault in a path the round before had not tried: a
// voucher posted twice, a look that could not show it. Every writing request quorvel sends is
// tried here with the request lost on its way and with its answer lost, on one server start.
TEST_F(QuorvelLostAnswerTable, EveryRequestThatChangesDataIsSaidAndNeverDoubledWhenItsAnswerIsLost) {
  const std::vector<clientui::testing::LostAnswerRow<QuorvelLostAnswerTable>> rows = {
      {"a voucher posted", &QuorvelLostAnswerTable::VoucherPosted},
      {"a reversal posted", &QuorvelLostAnswerTable::ReversalPosted},
      {"the fixed-asset register", &QuorvelLostAnswerTable::FixedAssetRegister},
      {"the deferred-item register", &QuorvelLostAnswerTable::DeferredItemRegister},
      {"the password changed", &QuorvelLostAnswerTable::PasswordChanged},
      {"the next financial day", &QuorvelLostAnswerTable::NextFinancialDay},
  };
  clientui::testing::RunLostAnswerTable(*this, "Quorvel", rows, [this] {
    Lose(*proxy, {});
    driver.Messages().Clear();
    EXPECT_TRUE(driver.AllDone());
  });
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::finance
