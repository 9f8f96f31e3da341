// What the account book and the register windows of the finance client walk: the id trees
// of a ledger (50143) and the fixed-asset and deferred-item registers (50112, 50113, 50161,
// 50162). Records in wire/account_records.h. The lists answer their record count, the
// updates 0 (also when no row matched); the one failure is 50112's:
//   -5011201 MSG_MONEY_OUT_OF_RANGE   the salvage value does not fit its field
//
//   50143 the tree of one kind under a ledger (and sub-account when above 0): every
//         directory of the tree's table, and of the leaves those that have a financial-
//         sheet row under the ledger; directories first, then by name (GBK order).
//         Kind 1 members; 2 business relations under their person in charge, the persons
//         as nodes of Style 2; 3 business relations; 4 goods, named "name[model][unit]".
//         Any other kind answers nothing.
//   50112 the salvage value and remaining depreciation periods of one member's asset
//   50113 the remaining amortisation periods of one member's deferred item
//   50161 mode 0: the sub-accounts of 1601 by name, owner and value fields zero; mode 1:
//         the FixedAssets rows with their sub-account and owner, by owner name, then
//         sub-account name (an owner who is gone without name or Style); MemberId 0 takes every owner, a member (Style
//         32 or more) itself, a directory every member below it (chosen in the list's statement, in the database the
//         list reads). Any other mode answers nothing.
//   50162 the same over 1472 and DeferredExp.
//
// The year text at the start of the bodies of 50143, 50161 and 50162 reads a closed year's
// archive (archive_prefix.h); mode 0 always reads the request's database.
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterIdTreeAndRegisterHandlers(HandlerTable& table);

int HandleIdTree(RequestContext& ctx);          // 50143
int HandleAssetUpdate(RequestContext& ctx);     // 50112
int HandleDeferredUpdate(RequestContext& ctx);  // 50113
int HandleAssetList(RequestContext& ctx);       // 50161
int HandleDeferredList(RequestContext& ctx);    // 50162

}  // namespace velk::server
