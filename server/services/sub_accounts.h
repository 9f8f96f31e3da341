// The chart of accounts: ledger accounts (LedgerAccounts, fixed with the database) and the
// sub-accounts below them (SubAccounts). Records in wire/account_records.h.
//
//   50101 create a sub-account: id kind 8 under 6601, 10 under 1405 (a storage area, made
//         under 1261 and 1271 too, with the same id), 4 under every other ledger; Flag 1.
//         Name, remark and editor are trimmed. Notice 150 follows (the dispatcher's map).
//   50111 rename a sub-account and change its remark (only rows with Flag 1; untrimmed)
//   50121 delete a sub-account that nothing refers to (only rows with Flag 1; the 1261 and
//         1271 rows of a storage area stay)
//   50141 the ledger accounts, all (Style 0) or of one Style, in the table's order
//   50142 the sub-accounts of a ledger, of the current or a closed year: 6601 by Remark,
//         then AccountId; every other ledger by name
//
// Failures:
//   -5010101 "名称不能为空！"                 50101, name empty after trimming
//   -5010103 "总账科目编号不能为空！"          50101, ledger 0
//   -5010104 "记录数达到系统设定的上限！"      50101, the id kind's counter is exhausted
//   -5014301 "明细科目名称不能为空！"          50111, name empty
//   -5014302 "总账科目和明细科目不能为空！"    50111, ledger or sub-account 0
//   -5014401 ".. 已经存在凭证表中，不能被删除！"      50121, voucher lines use it
//   -5014402 ".. 已经存在财务统计表中，不能被删除！"  50121, financial-sheet rows use it
//   -5014403 "总账科目编号和明细科目不能为空！"        50121, ledger or sub-account 0
//   -5014405 MSG_SUBACC_STILL_HELD                     50121, an opening balance, stock,
//            consignment, a bill (pending, verified or awaiting posting), fixed asset or
//            deferred item still names it
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

inline constexpr const char* MSG_SUBACC_STILL_HELD = "总账科目和明细科目还有余额或登记记录，不能被删除！";

void RegisterSubAccountHandlers(HandlerTable& table);

// True when the id is one storage area: a sub-account of ledger 1405.
bool IsStorageArea(store::Database& db, int id);

int HandleSubAccCreate(RequestContext& ctx);  // 50101
int HandleSubAccUpdate(RequestContext& ctx);  // 50111
int HandleSubAccDelete(RequestContext& ctx);  // 50121
int HandleLedgerList(RequestContext& ctx);    // 50141
int HandleSubAccList(RequestContext& ctx);    // 50142

}  // namespace velk::server
