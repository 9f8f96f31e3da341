// The administration operations of the server's own console: the management password, the
// member and administrator lists, adding employees, making members administrators (and
// undoing it) and setting an administrator's log-in password. The window's dialogs and the
// `kestrune admin` command both call these; each runs on the current database under the
// database lock in a transaction of its own, committed on success and rolled back on
// failure. A database error answers -2 with the composed data-access text in `message`;
// one whose commit may yet be found by the next start adds kChangeMayBeStoredText to it.
// Texts are UTF-8; passwords are stored as their GBK bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velk::server {

class CDBAccess;

// One row of the member and administrator lists.
struct _MEMBERNAME_REC {
  int MemberId = 0;
  std::string MemberName;
};

// The sex of AddEmployee: a woman is stored with Style 32, anyone else with Style 33.
inline constexpr int ADMIN_SEX_FEMALE = 1;
inline constexpr int ADMIN_SEX_MALE = 2;
inline constexpr int WGROUP_ADMINISTRATORS = 1;  // WGroupMembers.WGroupId of the administrators

// What the window and the console accept and say alike.
inline constexpr std::size_t kEmployeeNameLimit = 50;  // GBK bytes of a new employee's name
inline constexpr const char* kNoSuchMemberText = "没查找到该成员的信息！";
inline constexpr const char* kServerPasswordChangedText = "服务器操作口令已更新！";
// Said after the failure's text when a change may have been stored although it failed (its
// commit may yet be found by the next start).
inline constexpr const char* kChangeMayBeStoredText = "数据可能已经保存，也可能没有保存，请先查看再决定是否重新操作。";
// A password change that the credential store cannot make sure stays (kPasswordMayBeStored).
inline constexpr const char* kServerPasswordMayBeChangedText =
    "服务器操作口令可能已经更新，也可能没有更新，请先用新口令验证！";
inline constexpr const char* kAdminPasswordMayBeSetText = "管理员密码可能已经设置，也可能没有设置，请再设置一次！";

class AdminOperations {
 public:
  explicit AdminOperations(CDBAccess& dba) : m_dba(dba) {}

  // 0 right; -4 "口令验证失败！".
  int VerifyServerPassword(const std::string& password, std::string& message);
  // 0 stored; -4 "修改密码操作失败！" (also for a password of more than 20 GBK bytes); -4
  // kServerPasswordMayBeChangedText when the credential store cannot make sure that it
  // stays (credential_store.h, kPasswordMayBeStored).
  int ChangeServerPassword(const std::string& newPassword, std::string& message);

  // People (Style >= 32) by name; administrators (group 1) by name. A database error leaves
  // its text in `message` and the rows read before it in the list.
  void GetMemberList(std::vector<_MEMBERNAME_REC>& list, std::string& message);
  void GetAdminList(std::vector<_MEMBERNAME_REC>& list, std::string& message);

  // 0 added (and notice 101 posted), its member id in *newId when given; -101 "姓名不能为空!";
  // -102 "姓名已存在!"; -103 "成员数量达到上限!". The name is trimmed of white space on
  // both sides.
  int AddEmployee(const std::string& name, int sex, std::string& message, int* newId = nullptr);
  // 0 (also when already one); -101 "没查找到该成员的信息！" unless exactly one member has
  // this id and name.
  int AddAdministrator(int memberId, const std::string& name, std::string& message);
  // 0 (also when not one); -101 "没查找到该成员的信息！" as above.
  int RemoveAdministrator(int memberId, const std::string& name, std::string& message);
  // 0 stored; -4 "设置管理员密码失败！" (also for a password of more than 20 GBK bytes); -4
  // kAdminPasswordMayBeSetText, as ChangeServerPassword.
  int SetAdminPassword(const std::string& name, const std::string& password, std::string& message);

 private:
  template <class Op>
  int InTransaction(std::string& message, Op op);

  CDBAccess& m_dba;
};

}  // namespace velk::server
