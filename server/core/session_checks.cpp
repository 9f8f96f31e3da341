// Session checks of the dispatcher: password, login, permission, timestamp, server clock,
// and the choice of the current or a closed year's database.
// Placeholder seams: every check grants, until credentials and sessions are built.
#include "server/core/db_access.h"
#include "wire/status.h"

namespace velk::server {

int CDBAccess::CheckPassword(store::Database&, int, const std::string&, const std::string&,
                             Session&) {
  return 0;
}

int CDBAccess::HandleLogin(store::Database&, const char*, const std::string&, Reply& answer) {
  answer.SetReplyMessage(wire::MSG_NO_FUNCTION);
  return wire::RESULT_NO_FUNCTION;
}

int CDBAccess::CheckPermission(store::Database&, const char*, int, const std::string&, Session&) {
  return 1;
}

int CDBAccess::CheckTimestamp(store::Database&, const std::string&) { return 0; }

int CDBAccess::CheckServerClock(store::Database&, clock::DateTime& now, std::string&) {
  now = clock::Now();
  return 0;
}

}  // namespace velk::server
