// Requests 30101-30144: the goods tree (goods records and goods directories) and its
// lists. Each handler follows the dispatcher's contract (request_context.h); the
// dispatcher posts notice 130 after a successful 30101, 30102, 30111, 30112, 30121 or 30122.
#pragma once

#include "server/core/handler_table.h"
#include "server/core/request_context.h"

namespace velk::server {

int HandleInvtCreate(RequestContext& ctx);     // 30101
int HandleInvtDirCreate(RequestContext& ctx);  // 30102
int HandleInvtDirRename(RequestContext& ctx);  // 30111
int HandleInvtUpdate(RequestContext& ctx);     // 30112
int HandleInvtMove(RequestContext& ctx);       // 30121
int HandleInvtDelete(RequestContext& ctx);     // 30122
int HandleInvtDirList(RequestContext& ctx);    // 30141
int HandleInvtChildList(RequestContext& ctx);  // 30142
int HandleInvtList(RequestContext& ctx);       // 30143
int HandleInvtDetail(RequestContext& ctx);     // 30144

void RegisterGoodsHandlers(HandlerTable& table);

}  // namespace velk::server
