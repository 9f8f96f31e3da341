// The shared password dialog (clientnet/ui/modify_cur_user_pwd_dlg.h) filled and confirmed as a
// user does, for the tests of the programs that show it: the dialog's result; the boxes it
// showed are in the driver's recorder.
#pragma once

#include <string>

#include "clientnet/net_service_para.h"
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"
#include "platform/ui/testing/dialog_driver.h"

namespace velk::clientui::testing {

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

}  // namespace velk::clientui::testing
