// Request 50202: establishing the accounts, the one step that starts a set of books from
// the opening balances (opening_balances.h). Body: wire/_ESTABLISH_BODY, the start date.
// Everything runs in the request's one transaction: the books are established completely
// or not at all.
//
// Checks, in this order (nothing is written when one fails):
//   the start date is a real "YYYY-MM-DD"       -5020201 MSG_BAD_START_DATE
//   the accounts are not established yet        -5020201 "系统已经建立了帐目，..."
//   assets equal liabilities plus equity, as the cent sums of the opening money of the
//   ledgers of Style 1 and of every other Style  -5020202 "初始数据资产余额不等于..."
//   the start date is not after the server's clock (today passes)
//                                               -5020201 "为避免帐目时间次序混乱，..."
// Then: SystemPara established with the start date as establishing and financial date, the
// bill, stock-bill, voucher and memo-item counters restarted; Years holds the start year
// alone, current; the bill, stock, voucher, register and running-balance tables are
// emptied (InvtDetail numbers from 1 again); and from the opening rows:
//   1405  InvtSheet rows and opening stock detail lines; moving-average costs per goods over
//         all storage areas (0.00 for goods whose quantities sum to 0: no division by zero)
//   1261  ConsignSheet out quantities (negative)
//   1271  stock held for others: InvtSheet raised, ConsignSheet in quantities
//   1472, 1601  the deferred-item and fixed-asset registers
//   every row with money: its FinancialSheet row on the start date, signed by its ledger's
//         side as the balance check classes it (Style 1 as it is, any other negated, money
//         and quantity), on the key its ledger keeps (the parts the ledger does not keep set
//         to 0, rows that meet on one key added together); goods consigned out on the key
//         of partner and goods without the storage area, the key the vouchers book them on
//   1122  one open receivable memo item per row ("初始建帐转入"), also of money 0;
//         -5020201 "分配应收备忘条目编号失败！" when no item id is left
#pragma once

#include "server/core/request_context.h"

namespace velk::server {

inline constexpr const char* MSG_ALREADY_ESTABLISHED =
    "系统已经建立了帐目，如果需要重新进行建帐操作，请在服务器端重置系统的建帐状态。";
inline constexpr const char* MSG_OPENING_UNBALANCED = "初始数据资产余额不等于负债和所有者权益余额之和，请检查！";
inline constexpr const char* MSG_START_AFTER_CLOCK =
    "为避免帐目时间次序混乱，建帐时间不能晚于当前实际的时钟时间(服务器的系统时间)！";
inline constexpr const char* MSG_BAD_START_DATE = "建帐日期不是有效的日期(YYYY-MM-DD)！";

int HandleEstablishAccounts(RequestContext& ctx);

}  // namespace velk::server
