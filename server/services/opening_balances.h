// The opening balances the opening-accounts client records before the books start, one
// row of OstrelData per key (ledger, sub-account, member, business relation, goods; 0 for
// a part the ledger does not use). Records in wire/opening_records.h. Establishing the
// accounts (establish_accounts.h) turns them into the first running balances; after that
// they stay listable and editable but no longer touch the books.
//
//   50201 add a row after checking what it refers to, by ledger:
//           1001 1002 1472                     the sub-account under the ledger
//           1601                               the sub-account, then the member
//           1122 1123 2001 2202 2203           the business relation
//           1221 2241                          the member when the relation is 0, then the
//                                              relation when the member is 0
//           1261 1271                          the business relation, then the goods
//           1405                               the goods (the storage area is not looked up)
//           4001 4103 4104                     nothing
//         Any other ledger stores nothing and answers 0, among them the notes receivable
//         and payable (1121, 2201), which the chart does not hold. Members, relations and
//         goods must be leaves of their trees. Money is stored rounded to cents, quantities and
//         periods whole: the value texts are read as numbers, never pasted into SQL.
//   50221 delete the row of a key (0 also when there was none)
//   50241 the rows of one ledger with the names of what they refer to, by sub-account,
//         member, relation and goods name; a row whose sub-account is gone is not listed,
//         one whose member, relation or goods is gone (or a directory) is, without its name
//
// Failures of 50201:
//   -5020101 "该明细科目已不存在！" / "该成员已不存在！" / "该业务关系已不存在！" /
//            "该商品基础已不存在！"          what the row refers to does not exist
//   -5020102 "相同科目的建账数据已经存在！"  the key has a row already
//   -5020103 MSG_MONEY_OUT_OF_RANGE          the money or the salvage value does not fit
//                                            its field (checked first)
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterOpeningBalanceHandlers(HandlerTable& table);

int HandleOpeningAdd(RequestContext& ctx);     // 50201
int HandleOpeningDelete(RequestContext& ctx);  // 50221
int HandleOpeningList(RequestContext& ctx);    // 50241

}  // namespace velk::server
