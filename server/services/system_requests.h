// The system requests beside the business ones: the password change (91002), the year list
// (90241), the year check (90242) and the communication-mode list (90141). The login
// (91001) is answered by the dispatcher itself before the session steps (CDBAccess).
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterSystemRequests(HandlerTable& table);

int HandleChangePassword(RequestContext& ctx);  // 91002
int HandleYearList(RequestContext& ctx);        // 90241
int HandleYearCheck(RequestContext& ctx);       // 90242
int HandleCommModeList(RequestContext& ctx);    // 90141

}  // namespace velk::server
