// CSystemAdminDlg ("系统管理员"): the first employees of a new set of books are made here,
// made system administrators and given their log-in passwords. It opens only after the
// management password (CServerPasswordDlg); a wrong or cancelled password closes it at once.
//   1014 members (employees) by name      1015 administrators by name
//   1017 add an employee                  1012 make the selected member an administrator
//   1013 no action                        1007 set the selected administrator's password
// Each list item carries its MemberId. Notice 101 (members changed) reloads the member list.
#pragma once

#include "platform/ui/dialog.h"

class QListWidget;

namespace velk::server {

class CServerMainDlg;

inline constexpr int IDC_SET_ADMIN_PASSWORD = 1007;
inline constexpr int IDC_ADD_ADMIN = 1012;
inline constexpr int IDC_REMOVE_ADMIN = 1013;
inline constexpr int IDC_MEMBER_LIST = 1014;
inline constexpr int IDC_ADMIN_LIST = 1015;
inline constexpr int IDC_ADD_EMPLOYEE = 1017;

class CSystemAdminDlg : public ui::CDialog {
  Q_OBJECT

 public:
  explicit CSystemAdminDlg(CServerMainDlg* mainDlg);

  void FillMemberList();
  void FillAdminList();
  void OnAddEmployee();
  void OnAddAdmin();
  void OnSetAdminPassword();

 protected:
  bool OnInitDialog() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

 private:
  CServerMainDlg* m_pMainDlg;
  QListWidget* m_listMembers;
  QListWidget* m_listAdmins;
};

}  // namespace velk::server
