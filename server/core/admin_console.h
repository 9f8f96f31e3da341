// The commands of `kestrune admin`, the server's administration without a window: the
// same operations as the window's administration dialogs (admin_operations.h), guarded by
// the management password like them. Secrets come from the input, never from arguments:
// the first line is the management password (empty on a new database), and a command that
// sets a password reads it from the next line.
//
//   add-employee <name> <女|男>   a new employee (the name cut to 50 GBK bytes)
//                                 员工[name]已添加，成员号 <member id>！
//   grant-admin <name>            the employee joins the administrators
//                                 [name]已设为系统管理员！ (or 已是系统管理员，未作改动！)
//   revoke-admin <name>           the administrator leaves them   [name]已不再是系统管理员！
//   set-password <name>           an administrator's log-in password
//                                 系统管理员[name]的密码已设置！
//   change-management-password    the management password    服务器操作口令已更新！
//   list                          employees and administrators
//
// A command that succeeds prints the line above on the output. Exit status: 0 done; 1
// refused or failed (the message on the error stream: the operation's own, "没查找到该成员
// 的信息！" for a name no employee has, "该成员不是系统管理员！" for revoke-admin and
// set-password on an employee outside the administrators); 2 a malformed command line
// (usage on the error stream).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velk::server {

class CDBAccess;

// What a malformed command line is answered with.
inline constexpr const char* kAdminUsageText =
    "用法：kestrune admin <命令> [参数]\n"
    "  add-employee <姓名> <女|男>       添加员工\n"
    "  grant-admin <姓名>                把员工设为系统管理员\n"
    "  revoke-admin <姓名>               取消其系统管理员身份\n"
    "  set-password <姓名>               设置系统管理员的登录密码（新密码在输入的第二行）\n"
    "  change-management-password        修改服务器操作口令（新口令在输入的第二行）\n"
    "  list                              列出员工和系统管理员\n"
    "输入的第一行是服务器操作口令（新数据库的口令为空）。\n";

// True when args (the words after "admin") form a command; otherwise writes the usage.
bool CheckAdminArguments(const std::vector<std::string>& args, std::ostream& err);

int RunAdminConsole(CDBAccess& dba, const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);

}  // namespace velk::server
