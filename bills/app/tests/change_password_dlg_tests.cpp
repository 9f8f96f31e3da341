// The bill client's password dialog against the real server core: its two checks, the
// server's refusal and a change that the next login needs.
#include <gtest/gtest.h>

#include "bills/app/change_password_dlg.h"
#include "bills/editors/tests/editor_fixture.h"
#include "clientnet/login_requests.h"
#include "server/testing/established_server.h"

namespace velk::bills {
namespace {

using namespace testing;
using PasswordAt = DialogAt<CChangePasswordDlg>;

class ChangePasswordDlgTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();
  velk::testing::EstablishedServer server;
  clientui::ClientSession session = SignInBillClient(server.server().requestPort(), velk::testing::kAdministrator,
                                                     velk::testing::kAdministratorPassword);
  DialogDriver driver;

  // The login status of the administrator with the password.
  int LoginWith(const std::string& password) {
    clientnet::_NETSERVICE_PARA para = session.para;
    clientnet::SetParaText(para.Password, password);
    return clientnet::RequestLogin(para, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr).status;
  }
  // Fills the three edits and presses OK; the dialog's result, 0 while it stays open.
  int Submit(const QString& old, const QString& fresh, const QString& again) {
    int result = 0;
    driver.OnNext<CChangePasswordDlg>([&](PasswordAt& d) {
      d.Type(IDC_OLD_PASSWORD, old);
      d.Type(IDC_NEW_PASSWORD, fresh);
      d.Type(IDC_NEW_PASSWORD_AGAIN, again);
      d.Click(ui::IDOK);
      if (d->isVisible())
        d.Click(ui::IDCANCEL);
      else
        result = ui::IDOK;
    });
    CChangePasswordDlg dlg(nullptr, &session.para);
    dlg.DoModal();
    EXPECT_TRUE(driver.AllDone());
    return result;
  }
};

// Each refusal says why, captioned "错误", and sends nothing: the password stays.
TEST_F(ChangePasswordDlgTest, RefusalsSayWhyAndSendNothing) {
  struct Case {
    const char* old;
    const char* fresh;
    const char* again;
    const char* text;
  };
  for (const Case& c :
       {Case{"px", "new1", "new1", kWrongOldPasswordText}, Case{"", "new1", "new1", kWrongOldPasswordText},
        Case{"pw", "new1", "new2", kPasswordsDifferText}}) {
    SCOPED_TRACE(c.text);
    driver.Messages().Clear();
    EXPECT_EQ(Submit(c.old, c.fresh, c.again), 0);
    ASSERT_EQ(driver.Messages().Count(), 1);
    EXPECT_EQ(driver.Messages().Messages()[0].text.toStdString(), c.text);
    EXPECT_EQ(driver.Messages().Messages()[0].caption, "错误");
    EXPECT_EQ(clientnet::ParaText(session.para.Password), "pw");
  }
  EXPECT_EQ(LoginWith("pw"), 1);
  EXPECT_STREQ(CheckPasswordChange("a", "a", "", ""), nullptr);  // an empty new password is one too
}

// The change is the server's: the next login needs the new password, and the program's own
// requests carry it from then on.
TEST_F(ChangePasswordDlgTest, AChangedPasswordIsTheOneTheNextLoginNeeds) {
  EXPECT_EQ(Submit("pw", "新密码9", "新密码9"), ui::IDOK);
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_EQ(driver.Messages().Messages()[0].text, "密码修改成功！");
  EXPECT_EQ(driver.Messages().Messages()[0].caption, "完成");
  EXPECT_EQ(clientnet::ParaText(session.para.Password), "新密码9");
  EXPECT_EQ(LoginWith("新密码9"), 1);
  EXPECT_LT(LoginWith("pw"), 0);
}

// Changed meanwhile from elsewhere: the server refuses the request and the dialog shows its
// text, captioned with the program's name, and stays.
TEST_F(ChangePasswordDlgTest, TheServersRefusalIsShownAndTheDialogStays) {
  ASSERT_GE(clientnet::RequestChangePassword(session.para, "elsewhere").status, 0);
  EXPECT_EQ(Submit("pw", "mine", "mine"), 0);
  ASSERT_EQ(driver.Messages().Count(), 1);
  EXPECT_EQ(driver.Messages().Messages()[0].text, "密码不正确！");
  EXPECT_EQ(driver.Messages().Messages()[0].caption, "Tessaro");
  EXPECT_EQ(clientnet::ParaText(session.para.Password), "pw");
}

}  // namespace
}  // namespace velk::bills
