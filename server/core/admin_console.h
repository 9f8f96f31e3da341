// The commands of `kestrune admin`, the server's administration without a window: the
// same operations as the window's administration dialogs (admin_operations.h), guarded by
// the management password like them. Secrets come from the input, never from arguments:
// the first line is the management password (empty on a new database), and a command that
// sets a password reads it from the next line.
//
//   add-employee <name> <女|男>       a new employee (the name cut to 50 GBK bytes)
//   grant-admin <name>                the employee joins the administrators
//   revoke-admin <name>               the administrator leaves them
//   set-password <name>               an administrator's log-in password
//   change-management-password        the management password
//   list                              employees and administrators
//
// Exit status: 0 done; 1 refused or failed (the operation's message on the error stream);
// 2 a malformed command line (usage on the error stream).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velk::server {

class CDBAccess;

// True when args (the words after "admin") form a command; otherwise writes the usage.
bool CheckAdminArguments(const std::vector<std::string>& args, std::ostream& err);

int RunAdminConsole(CDBAccess& dba, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err);

}  // namespace velk::server
