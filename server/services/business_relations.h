// Requests 20101-20244: the business-relation tree (relations and their directories), the
// member in charge of each relation, and the relation lists. Each handler follows the
// dispatcher's contract (request_context.h); the dispatcher posts notice 120 after a
// successful 20101, 20121, 20201, 20211, 20212, 20221 or 20222.
#pragma once

#include "server/core/handler_table.h"
#include "server/core/request_context.h"

namespace velk::server {

int HandleBsRlCreate(RequestContext& ctx);        // 20101
int HandleBsRlSetCharge(RequestContext& ctx);     // 20121
int HandleBsRlChargeList(RequestContext& ctx);    // 20141
int HandleBsRlOfChargeList(RequestContext& ctx);  // 20142
int HandleBsRlDirCreate(RequestContext& ctx);     // 20201
int HandleBsRlRename(RequestContext& ctx);        // 20211
int HandleBsRlUpdate(RequestContext& ctx);        // 20212
int HandleBsRlMove(RequestContext& ctx);          // 20221
int HandleBsRlDelete(RequestContext& ctx);        // 20222
int HandleBsRlDirList(RequestContext& ctx);       // 20241
int HandleBsRlChildList(RequestContext& ctx);     // 20242
int HandleBsRlDetailList(RequestContext& ctx);    // 20243
int HandleBsRlDetail(RequestContext& ctx);        // 20244

void RegisterBsRelationHandlers(HandlerTable& table);

}  // namespace velk::server
