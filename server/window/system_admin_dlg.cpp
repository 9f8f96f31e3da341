// See system_admin_dlg.h.
#include "server/window/system_admin_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "platform/ui/dialog_builders.h"
#include "server/core/admin_operations.h"
#include "server/window/add_employee_dlg.h"
#include "server/window/admin_operation_result.h"
#include "server/window/init_admin_password_dlg.h"
#include "server/window/server_main_dlg.h"
#include "server/window/server_password_dlg.h"
#include "wire/notices.h"

namespace velk::server {
namespace {

constexpr const char* kNote =
    "系统管理员拥有系统各类客户端的所有权限，在初次使用本系统时，可以在此处添加企业员工并设置为"
    "系统管理员，为管理平台客户端建立可登陆的企业成员帐户。更多关于企业成员和权限的操作请使用管"
    "理平台客户端。";

// Each list gets its control id for lookup and a vertical scroll bar that stays visible even when
// the list is short.
QListWidget* MakeNameList(int id) {
  auto* list = new QListWidget;
  ui::SetCtrlId(list, id);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return list;
}

// Items in the order of the query (no sorting of its own), each with its MemberId.
void ShowNames(QListWidget* list, const std::vector<_MEMBERNAME_REC>& names) {
  while (list->count() > 0) delete list->takeItem(0);
  // Items are inserted at index i after the old ones are deleted, so the list shows the query's
  // order; an empty vector leaves the list empty. The MemberId in Qt::UserRole is what OnAddAdmin
  // reads back.
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(names[i].MemberName));
    item->setData(Qt::UserRole, names[i].MemberId);
    list->insertItem(static_cast<int>(i), item);
  }
}

// Returns the first selected item, or null when nothing is selected; every caller then returns
// without doing anything.
QListWidgetItem* SelectedItem(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? nullptr : selected.front();
}

}  // namespace

// Three-column grid: the member list, the add/remove buttons stacked in the middle, and the
// administrator list, with the command row and the note spanning all columns below.
CSystemAdminDlg::CSystemAdminDlg(CServerMainDlg* mainDlg)
    : ui::CDialog(mainDlg),
      m_pMainDlg(mainDlg),
      m_listMembers(MakeNameList(IDC_MEMBER_LIST)),
      m_listAdmins(MakeNameList(IDC_ADMIN_LIST)) {
  setWindowTitle(QStringLiteral("系统管理员"));
  QPushButton* addEmployee = ui::MakeButton(IDC_ADD_EMPLOYEE, "添加员工");
  QPushButton* addAdmin = ui::MakeButton(IDC_ADD_ADMIN, "添加  >>");
  QPushButton* remove = ui::MakeButton(IDC_REMOVE_ADMIN, "<<  移除");
  QPushButton* setPassword = ui::MakeButton(IDC_SET_ADMIN_PASSWORD, "设置选中行管理员的密码");
  QPushButton* quit = ui::MakeButton(ui::IDCANCEL, "退出");
  connect(addEmployee, &QPushButton::clicked, this, &CSystemAdminDlg::OnAddEmployee);
  connect(addAdmin, &QPushButton::clicked, this, &CSystemAdminDlg::OnAddAdmin);
  connect(setPassword, &QPushButton::clicked, this, &CSystemAdminDlg::OnSetAdminPassword);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("企业成员列表：")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("系统管理员列表：")), 0, 2);
  grid->addWidget(m_listMembers, 1, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(addAdmin);
  middle->addWidget(remove);
  middle->addStretch(1);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(m_listAdmins, 1, 2);
  auto* below = new QHBoxLayout;
  below->addWidget(addEmployee);
  below->addStretch(1);
  below->addWidget(setPassword);
  below->addWidget(quit);
  grid->addLayout(below, 2, 0, 1, 3);
  grid->addWidget(ui::MakeNote(kNote), 3, 0, 1, 3);
}

// The password dialog runs before either list is read, so nothing is fetched from the database
// unless the password was confirmed with IDOK.
bool CSystemAdminDlg::OnInitDialog() {
  CServerPasswordDlg password(m_pMainDlg);
  if (password.DoModal() != ui::IDOK) {
    EndDialog(ui::IDCANCEL);
    return false;
  }
  FillMemberList();
  FillAdminList();
  return true;
}

// A failed read is not shown: the list keeps what was read before the failure.
void CSystemAdminDlg::FillMemberList() {
  std::vector<_MEMBERNAME_REC> names;
  std::string message;
  // The operation's result and message are not checked here; whatever names were collected are
  // shown.
  m_pMainDlg->RunOperation([&] { m_pMainDlg->Admin().GetMemberList(names, message); });
  ShowNames(m_listMembers, names);
}

void CSystemAdminDlg::FillAdminList() {
  std::vector<_MEMBERNAME_REC> names;
  std::string message;
  m_pMainDlg->RunOperation([&] { m_pMainDlg->Admin().GetAdminList(names, message); });
  ShowNames(m_listAdmins, names);
}

// The member list is reloaded by notice 101, which the addition posts.
void CSystemAdminDlg::OnAddEmployee() {
  CAddEmployeeDlg dlg(m_pMainDlg);
  dlg.DoModal();
}

void CSystemAdminDlg::OnAddAdmin() {
  const QListWidgetItem* item = SelectedItem(m_listMembers);
  if (item == nullptr) return;
  // The id comes from the item's Qt::UserRole data, and the name from the text the list shows.
  const int memberId = item->data(Qt::UserRole).toInt();
  const std::string name = item->text().toStdString();
  std::string message;
  const int result =
      m_pMainDlg->RunOperation([&] { return m_pMainDlg->Admin().AddAdministrator(memberId, name, message); });
  // A negative result shows the operation's message and leaves both lists as they were; any other
  // result reloads only the administrator list, so the new administrator appears there.
  if (result < 0) {
    ShowOperationError(this, message);
    return;
  }
  FillAdminList();
}

void CSystemAdminDlg::OnSetAdminPassword() {
  const QListWidgetItem* item = SelectedItem(m_listAdmins);
  if (item == nullptr) return;
  // The password dialog is given the administrator's displayed name, not the MemberId stored on
  // the item.
  CInitAdminPasswordDlg dlg(m_pMainDlg, item->text());
  dlg.DoModal();
}

// Only the members notice is handled; no notice reloads the administrator list, which is refreshed
// only after OnAddAdmin succeeds.
void CSystemAdminDlg::OnRefreshNotice(const ui::NoticeSet& notices) {
  if (notices.Has(wire::NOTICE_MEMBERS)) FillMemberList();
}

}  // namespace velk::server
