// The administration dialogs on the window's real server and database: the management
// password guarding them, adding employees, making administrators and setting their log-in
// passwords, changing the management password. Message boxes are recorded.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "server/window/add_employee_dlg.h"
#include "server/window/change_server_password_dlg.h"
#include "server/window/init_admin_password_dlg.h"
#include "server/window/server_password_dlg.h"
#include "server/window/system_admin_dlg.h"
#include "server/window/tests/window_fixture.h"
#include "wire/status.h"

namespace velk::server::testing {
namespace {

using ui::testing::WaitUntil;

void SetText(QWidget* dlg, int id, const QString& text) {
  auto* edit = ui::FindCtrl<QLineEdit>(dlg, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->setText(text);
}

void Select(QWidget* dlg, int listId, const QString& name) {
  auto* list = ui::FindCtrl<QListWidget>(dlg, listId);
  const auto found = list->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << name.toStdString();
  list->clearSelection();
  found.front()->setSelected(true);
}

// Answers the management password dialog with `password`.
std::unique_ptr<ModalScript> AnswerPassword(const QString& password) {
  return WhenModal<CServerPasswordDlg>([password](CServerPasswordDlg* d) {
    SetText(d, IDC_SERVER_PASSWORD, password);
    Click(d, ui::IDOK);
  });
}

// Presses "添加员工" in the administrators dialog and fills and confirms the dialog it opens.
void AddEmployeeThrough(QWidget* adminDlg, const QString& name, const QString& sex = "男") {
  auto answer = WhenModal<CAddEmployeeDlg>([name, sex](CAddEmployeeDlg* d) {
    SetText(d, IDC_EMPLOYEE_NAME, name);
    ui::FindCtrl<QComboBox>(d, IDC_EMPLOYEE_SEX)->setCurrentText(sex);
    Click(d, ui::IDOK);
  });
  Click(adminDlg, IDC_ADD_EMPLOYEE);
  EXPECT_TRUE(answer->ran());
}

// Presses 1007 and enters the two passwords; the dialog's caption comes back.
QString SetAdminPasswordThrough(QWidget* adminDlg, const QString& password, const QString& again) {
  QString caption;
  auto answer = WhenModal<CInitAdminPasswordDlg>([&](CInitAdminPasswordDlg* d) {
    caption = d->windowTitle();
    SetText(d, IDC_ADMIN_PASSWORD, password);
    SetText(d, IDC_ADMIN_PASSWORD_AGAIN, again);
    Click(d, ui::IDOK);
  });
  Click(adminDlg, IDC_SET_ADMIN_PASSWORD);
  EXPECT_TRUE(answer->ran());
  return caption;
}

// Presses "修改管理口令" in the window and fills the three entries.
void ChangePasswordThrough(QWidget* window, const QString& old, const QString& fresh, const QString& again) {
  auto answer = WhenModal<CChangeServerPasswordDlg>([=](CChangeServerPasswordDlg* d) {
    SetText(d, IDC_OLD_SERVER_PASSWORD, old);
    SetText(d, IDC_NEW_SERVER_PASSWORD, fresh);
    SetText(d, IDC_NEW_SERVER_PASSWORD_AGAIN, again);
    Click(d, ui::IDOK);
  });
  Click(window, IDC_CHANGE_SERVER_PASSWORD);
  EXPECT_TRUE(answer->ran());
}

class AdminDialogsTest : public ServerWindowTest {
 protected:
  void SetUp() override {
    ServerWindowTest::SetUp();
    Open();
    ASSERT_TRUE(window->serverRunning());
  }
  // Opens the administrators dialog with the password and runs `script` in it; false when
  // it never opened.
  bool InAdminDialog(const QString& password, std::function<void(CSystemAdminDlg*)> script) {
    auto asked = AnswerPassword(password);
    auto opened = WhenModal<CSystemAdminDlg>([script](CSystemAdminDlg* d) {
      script(d);
      Click(d, ui::IDCANCEL);
    });
    Click(window.get(), IDC_SYSTEM_ADMIN);
    EXPECT_TRUE(asked->ran());
    EXPECT_EQ(window->m_pAdminDlg, nullptr);
    return opened->ran();
  }
  QString LastText() { return recorder.Messages().back().text; }
  QString LastCaption() { return recorder.Messages().back().caption; }
};

// A new database's management password is empty; anything else is refused with the
// password dialog's message and the administrators dialog never opens.
TEST_F(AdminDialogsTest, ManagementPasswordGuardsTheAdministratorsDialog) {
  EXPECT_FALSE(InAdminDialog("wrong", [](CSystemAdminDlg*) {}));
  ASSERT_EQ(recorder.Count(), 1);
  EXPECT_EQ(LastText(), QString::fromUtf8("口令验证失败！"));
  EXPECT_EQ(LastCaption(), QString::fromUtf8("错误"));
  EXPECT_EQ(recorder.Messages()[0].type, ui::MB_OK | ui::MB_ICONINFORMATION);

  EXPECT_TRUE(InAdminDialog("", [](CSystemAdminDlg* d) {
    EXPECT_TRUE(Items(d, IDC_MEMBER_LIST).isEmpty());
    EXPECT_TRUE(Items(d, IDC_ADMIN_LIST).isEmpty());
  }));
  EXPECT_EQ(recorder.Count(), 1);
}

// The first employees of a new set of books: each refusal shows the operation's text, an
// added name appears in the open dialog through notice 101 (which the clients get too), and
// a name longer than the field keeps its first 50 bytes.
TEST_F(AdminDialogsTest, AddedEmployeesAppearInTheOpenDialogAndReachTheClients) {
  net::Socket client;
  ASSERT_TRUE(RegisterNotifyClient(window->notifyPort(), client));
  const QString longName(60, QLatin1Char('a'));
  ASSERT_TRUE(InAdminDialog("", [&](CSystemAdminDlg* d) {
    AddEmployeeThrough(d, " \t ");
    EXPECT_EQ(LastText(), QString::fromUtf8("姓名不能为空!"));
    EXPECT_EQ(LastCaption(), QString::fromUtf8("错误"));

    AddEmployeeThrough(d, QString::fromUtf8("张三"), QString::fromUtf8("女"));
    EXPECT_TRUE(WaitUntil([&] { return Items(d, IDC_MEMBER_LIST).contains(QString::fromUtf8("张三")); }));

    AddEmployeeThrough(d, QString::fromUtf8("张三"));
    EXPECT_EQ(LastText(), QString::fromUtf8("姓名已存在!"));

    AddEmployeeThrough(d, longName);
    EXPECT_TRUE(WaitUntil([&] { return Items(d, IDC_MEMBER_LIST).contains(longName.left(50)); }));
  }));
  EXPECT_EQ(recorder.Count(), 2);
  char message[4];
  ASSERT_EQ(client.RecvAll(message, 4, 5000), net::IoStatus::Ok);
  EXPECT_EQ(std::string(message, 4), "B101");
}

// Making an administrator twice changes nothing and reports nothing; "<<  移除" does
// nothing; the password set here is the one the member then signs in with.
TEST_F(AdminDialogsTest, AdministratorsAreMadeAndGivenTheirLoginPassword) {
  std::string message;
  ASSERT_EQ(window->Admin().AddEmployee("李四", 2, message), 0);
  ASSERT_EQ(window->Admin().AddEmployee("王五", 1, message), 0);
  QString caption;
  ASSERT_TRUE(InAdminDialog("", [&](CSystemAdminDlg* d) {
    EXPECT_EQ(Items(d, IDC_MEMBER_LIST).size(), 2);
    Click(d, IDC_ADD_ADMIN);  // nothing selected: nothing happens
    EXPECT_TRUE(Items(d, IDC_ADMIN_LIST).isEmpty());
    Select(d, IDC_MEMBER_LIST, QString::fromUtf8("李四"));
    Click(d, IDC_ADD_ADMIN);
    Click(d, IDC_ADD_ADMIN);
    EXPECT_EQ(Items(d, IDC_ADMIN_LIST), QStringList{QString::fromUtf8("李四")});
    Select(d, IDC_ADMIN_LIST, QString::fromUtf8("李四"));
    Click(d, IDC_REMOVE_ADMIN);
    EXPECT_EQ(Items(d, IDC_ADMIN_LIST), QStringList{QString::fromUtf8("李四")});

    SetAdminPasswordThrough(d, "pw-one", "pw-two");
    EXPECT_EQ(LastText(), QString::fromUtf8("两次输入的密码不一致！"));
    caption = SetAdminPasswordThrough(d, QString::fromUtf8("秘密pw"), QString::fromUtf8("秘密pw"));
  }));
  EXPECT_EQ(caption, QString::fromUtf8("初始化系统管理员[李四]的密码"));
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_NE(Request(91001, "李四", "秘密pw", '4').status, wire::RESULT_BAD_PASSWORD);
  EXPECT_EQ(Request(91001, "李四", "pw-one", '4').status, wire::RESULT_BAD_PASSWORD);
}

// Every outcome of the change is shown and the dialog ends; only a right old password and
// two equal new entries change it, and from then on only the new one opens the dialogs.
TEST_F(AdminDialogsTest, ManagementPasswordChangesOnlyWithTheOldOneAndEqualEntries) {
  ChangePasswordThrough(window.get(), "wrong", "n1", "n1");
  EXPECT_EQ(LastText(), QString::fromUtf8("口令验证失败！"));

  ChangePasswordThrough(window.get(), "", "n1", "n2");
  EXPECT_EQ(LastText(), QString::fromUtf8("两次输入的新口令不一致！"));
  EXPECT_EQ(LastCaption(), QString::fromUtf8("错误"));
  EXPECT_TRUE(InAdminDialog("", [](CSystemAdminDlg*) {}));

  ChangePasswordThrough(window.get(), "", QString::fromUtf8("新口令"), QString::fromUtf8("新口令"));
  EXPECT_EQ(LastText(), QString::fromUtf8("服务器操作口令已更新！"));
  EXPECT_EQ(LastCaption(), QString::fromUtf8("操作成功"));
  EXPECT_EQ(recorder.Messages().back().type, ui::MB_OK | ui::MB_ICONWARNING);
  EXPECT_EQ(recorder.Count(), 3);
  EXPECT_FALSE(InAdminDialog("", [](CSystemAdminDlg*) {}));
  EXPECT_TRUE(InAdminDialog(QString::fromUtf8("新口令"), [](CSystemAdminDlg*) {}));
}

}  // namespace
}  // namespace velk::server::testing
