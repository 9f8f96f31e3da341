// The password dialogs filled and confirmed as a user does, for the tests of the programs that
// show them, and the lost-answer tables' row of the password change, which the three programs
// with a password dialog share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clientnet/fin_year_requests.h"
#include "clientnet/login_requests.h"
#include "clientnet/net_service_para.h"
#include "clientnet/net_transact.h"
#include "clientnet/password_doubt.h"
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"
#include "clientnet/ui/testing/lost_answer_table.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "server/testing/holding_proxy.h"
#include "wire/requests.h"

namespace velk::clientui::testing {

// The shared dialog (clientnet/ui/modify_cur_user_pwd_dlg.h): its result; the boxes it showed
// are in the driver's recorder. A dialog the change left open is cancelled.
inline int ChangePasswordInTheDialog(ui::testing::DialogDriver& driver, clientnet::_NETSERVICE_PARA& para,
                                     const std::string& oldPassword, const std::string& newPassword) {
  CModifyCurUserPwdDlg dlg(nullptr, &para);
  driver.OnNext<CModifyCurUserPwdDlg>([&](ui::testing::DialogAt<CModifyCurUserPwdDlg>& d) {
    d.SetText(IDC_PWD_OLD, QString::fromStdString(oldPassword));
    d.SetText(IDC_PWD_NEW, QString::fromStdString(newPassword));
    d.SetText(IDC_PWD_CONFIRM, QString::fromStdString(newPassword));
    d.Click(ui::IDOK);
    if (d->isVisible()) d.Click(ui::IDCANCEL);
  });
  return dlg.DoModal();
}

// The table row of the password change, for a program whose `change` runs its dialog from the
// old password to the new one (its result) and whose `para` is the program's record: the change
// lost `way`, then the server answering again. The dialog ends only when the server is known to
// hold the new password and says so in `changedText`; it says the failure when nothing went out
// or the look found the old password still holding, and both possibilities in an outage. The
// program's next request is not refused either way: in an outage the server holds the new
// password, and the next change, refused for the old one, is sent again with it, the program
// saying so before the dialog says the change done. The administrator's password comes back
// at the end, for the rows after this one.
inline void ChangePasswordLosingTheAnswer(const LostOnTheWay& way, velk::testing::HoldingProxy& proxy,
                                          ui::testing::DialogDriver& driver, clientnet::_NETSERVICE_PARA& para,
                                          const std::function<int(const std::string&, const std::string&)>& change,
                                          const char* changedText) {
  const std::string oldPassword = clientnet::ParaText(para.Password);
  const std::string newPassword = oldPassword + "x";
  way.Lose(proxy, {wire::REQ_CHANGE_PASSWORD});
  driver.Messages().PushAnswer(ui::IDOK);
  const int result = change(oldPassword, newPassword);
  EXPECT_TRUE(driver.AllDone());
  way.Lose(proxy, {});
  const bool changed = way.Committed() && way.Looked();  // and known to be
  EXPECT_EQ(result, changed ? ui::IDOK : ui::IDCANCEL);
  const std::string lost =
      way.lost == Lost::kOutage ? clientnet::kPasswordChangeInDoubtText : way.Said(clientnet::MSG_ANSWER_TIMEOUT);
  EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(), changed ? changedText : lost);
  EXPECT_EQ(clientnet::ParaText(para.Password), changed ? newPassword : oldPassword);

  if (way.lost == Lost::kOutage) {
    // The user presses OK again in the dialog the outage left open: the change, refused the old
    // password, is sent again with the new one, which the server holds. The program says so
    // first, and then the dialog its own words, one box after the other.
    EXPECT_EQ(change(oldPassword, newPassword), ui::IDOK);
    EXPECT_TRUE(ui::testing::WaitUntil([&] { return driver.Messages().Count() == 3; }))
        << "the program did not say which password holds";
    EXPECT_EQ(driver.Messages().Texts().join("|").toStdString(),
              lost + "|" + clientnet::kNewPasswordHoldsText + "|" + changedText);
    EXPECT_EQ(clientnet::ParaText(para.Password), newPassword);
  }
  std::vector<clientnet::_YEAR_ITEM> years;
  EXPECT_GE(clientnet::RequestYearList(para, &years).status, 0) << "the program's next request is refused";
  if (way.Committed()) {
    EXPECT_GE(clientnet::RequestChangePassword(para, oldPassword).status, 0);
    clientnet::SetParaText(para.Password, oldPassword);
  }
}

}  // namespace velk::clientui::testing
