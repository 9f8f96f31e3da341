// Requests 10101-10151: the member tree (members, units and their directories) and the
// employees' communication accounts. Each handler follows the dispatcher's contract
// (request_context.h); the dispatcher posts notice 101 after a successful 10101, 10111,
// 10121 or 10122 and 102 after 10131 or 10132.
#pragma once

#include "server/core/handler_table.h"
#include "server/core/request_context.h"

namespace velk::server {

int HandleMemberCreate(RequestContext& ctx);     // 10101
int HandleMemberRename(RequestContext& ctx);     // 10111
int HandleMemberMove(RequestContext& ctx);       // 10121
int HandleMemberDelete(RequestContext& ctx);     // 10122
int HandleEmplCommAdd(RequestContext& ctx);      // 10131
int HandleEmplCommDelete(RequestContext& ctx);   // 10132
int HandleMemberDirList(RequestContext& ctx);    // 10141
int HandleMemberChildList(RequestContext& ctx);  // 10142
int HandleMemberList(RequestContext& ctx);       // 10143
int HandleEmplCommList(RequestContext& ctx);     // 10151

void RegisterMemberHandlers(HandlerTable& table);

}  // namespace velk::server
