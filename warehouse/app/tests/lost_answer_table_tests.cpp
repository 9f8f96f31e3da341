// Every request dravel sends that changes data, each run once on the real dialog against one
// kestrune process through the answer holder (server/testing/holding_proxy.h), the answer
// read from the server (the server committed) and never passed on, at a time-out of one
// second: what the user is told, what the server then holds, and what the screen shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientnet/bill_requests.h"
#include "clientnet/fin_year_requests.h"
#include "clientnet/net_transact.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "clientnet/ui/testing/lost_answer_table.h"
#include "clientnet/ui/testing/password_change.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/established_server.h"
#include "server/testing/holding_proxy.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/verify/verify_bill_dlgs.h"
#include "warehouse/verify/verify_bill_state.h"
#include "wire/codes.h"
#include "wire/requests.h"

namespace velk::warehouse {
namespace {

using clientnet::_SAS_BILLROWREC;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using velk::testing::BillLine;

class DravelLostAnswerTable : public ::testing::Test, public clientui::testing::LostOnTheWay {
 protected:
  QApplication* app = ui::testing::App();  // before the driver's timers
  velk::testing::EstablishedProcess server;
  const velk::testing::StandardBooks& b = server.books();
  std::unique_ptr<velk::testing::HoldingProxy> proxy;
  clientui::ClientSession keeper;
  std::unique_ptr<clientui::testing::InstalledProgram> installed;
  DialogDriver driver;

  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.process().Output();
    proxy = std::make_unique<velk::testing::HoldingProxy>(server.process().requestPort());
    keeper = clientui::testing::SignInClient(proxy->port(), velk::testing::kAdministrator,
                                             velk::testing::kAdministratorPassword, '3');
    keeper.para.TimeOut = 1;
    installed = std::make_unique<clientui::testing::InstalledProgram>(keeper, kDravelSection);
  }
  // The connection record past the answer holder, for what the server holds.
  clientnet::_NETSERVICE_PARA Direct() {
    clientnet::_NETSERVICE_PARA para = keeper.para;
    para.RequestPort = server.process().requestPort();
    return para;
  }
  std::vector<_SAS_BILLROWREC> Detail(const std::vector<std::string>& ids) {
    std::vector<_SAS_BILLROWREC> rows;
    clientnet::RequestBillDetail(Direct(), &ids, &rows);
    return rows;
  }

 public:
  // ---- the rows ----

  // A verification that got no answer: the box says the bill may be verified (it saved
  // nothing); a second confirmation before any notice finds it verified, or verifies it when
  // the first never arrived. The server holds it verified once.
  void BillVerified() {
    const std::vector<std::string> ids = server.make().MakeBill(
        {.type = wire::BT_PROFITLOSS,
         .handler = b.handler,
         .rows = {BillLine(wire::ACT_IN, b.area1, b.goods1, 2), BillLine(wire::ACT_IN, b.area1, b.goods2, 1)}});
    const std::vector<_SAS_BILLROWREC> rows = Detail(ids);
    ASSERT_EQ(rows.size(), 2u);
    std::unique_ptr<CVerifyBillDlg> dlg = MakeVerifyBillDlg(wire::BT_PROFITLOSS, nullptr, keeper.para, rows);
    ASSERT_NE(dlg, nullptr);
    driver.OnNext<CVerifyBillDlg>([&](DialogAt<CVerifyBillDlg>& d) {
      Lose(*proxy, {wire::REQ_BILL_VERIFY});
      d.Click(IDC_VERIFY_CONFIRM);
      Lose(*proxy, {});
      d.Click(IDC_VERIFY_CONFIRM);
      EXPECT_EQ(d->isVisible(), Committed());  // verified now, the dialog ends
      if (d->isVisible()) d.Click(IDC_VERIFY_EXIT);
    });
    EXPECT_EQ(dlg->DoModal(), Committed() ? ui::IDCANCEL : ui::IDOK);
    EXPECT_TRUE(Detail(ids).empty());  // verified once
    const QStringList shown = driver.Messages().Texts();
    ASSERT_EQ(shown.size(), Committed() ? 2 : 1) << shown.join("|").toStdString();
    EXPECT_FALSE(shown[0].contains(QStringLiteral("保存"))) << shown[0].toStdString();
    if (Committed()) {
      EXPECT_EQ(shown[1].toStdString(), kBillVerifiedText);
    }
  }

  // A password change that got no answer: the program signs its next requests with the
  // password the server holds, and says which one that is.
  void PasswordChanged() {
    clientui::testing::ChangePasswordLosingTheAnswer(
        *this, *proxy, driver, keeper.para,
        [this](const std::string& oldPassword, const std::string& newPassword) {
          return clientui::testing::ChangePasswordInTheDialog(driver, keeper.para, oldPassword, newPassword);
        },
        clientui::kPwdChangedText);
  }
};

// Each round of trials found a lost-answer fault in a path the round before had not tried: a
// verification called deleted, a second confirmation told the bill had changed. Every writing
// request dravel sends is tried here with the request lost on its way and with its answer lost,
// on one server start.
TEST_F(DravelLostAnswerTable, EveryRequestThatChangesDataIsSaidAndNeverDoubledWhenItsAnswerIsLost) {
  const std::vector<clientui::testing::LostAnswerRow<DravelLostAnswerTable>> rows = {
      {"a bill verified", &DravelLostAnswerTable::BillVerified},
      {"the password changed", &DravelLostAnswerTable::PasswordChanged},
  };
  clientui::testing::RunLostAnswerTable(*this, "Dravel", rows, [this] {
    Lose(*proxy, {});
    driver.Messages().Clear();
    EXPECT_TRUE(driver.AllDone());
  });
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::warehouse
