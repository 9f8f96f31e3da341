// Receivable memo items (Receivables, kept by the posting engine), read from the request's
// database. Records in wire/receivable_records.h.
//
//   50586 the open items of a business relation
//   50589 the open items a member is responsible for
//   50594 the open items counted before the cut-off (the date of SystemPara's
//         CurrentSystemTime minus the body's days) whose money is at least the body's
//         minimum (compared in cents), by relation name
//   50588 the sum of the money of the items a member is responsible for: one 14-byte
//         "%-.2f" field ("0.00" without items), status 1
// An item names its relation, member and goods (empty names for an id of 0); an id that
// names a directory or no record reads an empty name too, and the item is listed all the
// same. Lists are ordered by count date and item number (50594: relation name first);
// status = records. None has a failure of its own.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterReceivableItemHandlers(HandlerTable& table);

int HandleReceivableItems(RequestContext& ctx);        // 50586
int HandleMemberReceivableSum(RequestContext& ctx);    // 50588
int HandleMemberReceivableItems(RequestContext& ctx);  // 50589
int HandleOverdueReceivables(RequestContext& ctx);     // 50594

}  // namespace velk::server
