// Request 50501: save and post a voucher, or a voucher that reverses an earlier one.
//
// Body (wire/voucher_line.h): the line count n, then n lines of 330 bytes. The voucher gets
// a number "%4d%02d%06d" (id kind 7, from the financial date), every line the financial
// date as AccDate and the signed-in member as maker, whatever the lines say; then every
// line, in body order, goes through the posting engine. When line 0 names a voucher to
// reverse (ReverseId), that voucher is first marked reversed, in the current database or
// in its closed year's archive (then the base records the lines name are copied from that
// archive into the current database when missing). Status 0 with no body; a refusal
// rolls back everything, the voucher number included.
//
//   -5050101  "分配凭证号失败！"                           no voucher number left this month
//   -5050101  "目标凭证已经被冲正过，不能重复冲正操作！"     the voucher was reversed already
//   -5050101  "提取历史数据失败！"                         a base record could not be copied
//   -5050101  the posting engine's message                a line was refused
//   -5050102  MSG_VOUCHER_UNBALANCED   debit and credit money differ (in cents, all lines)
//   -5050103  MSG_REVERSE_TARGET_MISSING   the voucher to reverse, or its year, does not exist
//   -5050104  MSG_VOUCHER_BODY_SHORT   no line, or fewer bytes than 12 + 330 x n
//   -5050105  MSG_VOUCHER_LINE_FORM    money, a bill, date, voucher or memo-item id not in its form
//   -5050105  MSG_VOUCHER_LINE_ACCOUNT a line's ledger is not in the chart (LedgerAccounts), or
//                                      it names a sub-account (not 0) that its ledger does not
//                                      have, where the ledger keeps sub-accounts
//                                      (wire::KeepsSubAccounts): no statement would show it
//
// The body is checked whole before anything is written; the accounts of the lines are
// checked after a closed year's reversal has copied the sub-accounts its lines name. Exact forms: SumofMoney fits its
// field when written as "%-.2f" (13 characters at most), BillId empty or 15
// digits (blanks around it ignored), ServiceDate a real "YYYY-MM-DD", ReverseId and
// RecvItemId empty or 12 digits.
#pragma once

#include <string>
#include <vector>

#include "server/core/request_context.h"

namespace velk::server {

inline constexpr const char* MSG_ALREADY_REVERSED = "目标凭证已经被冲正过，不能重复冲正操作！";
inline constexpr const char* MSG_VOUCHER_UNBALANCED = "凭证借方金额与贷方金额不相等，不能保存！";
inline constexpr const char* MSG_REVERSE_TARGET_MISSING = "目标凭证不存在，不能冲正！";
inline constexpr const char* MSG_VOUCHER_BODY_SHORT = "凭证没有分录，或凭证数据不完整！";
inline constexpr const char* MSG_VOUCHER_LINE_FORM =
    "凭证分录的金额、单据号、业务日期、冲正凭证号或应收备忘条目号格式不正确！";
inline constexpr const char* MSG_VOUCHER_LINE_ACCOUNT = "凭证分录的科目或明细科目不存在！";

int HandleVoucherSave(RequestContext& ctx);

// The closed years a voucher may need attached: the year of the voucher it reverses and of
// every stock bill it gives back.
std::vector<std::string> VoucherSaveArchives(const text::FieldReader& body);

}  // namespace velk::server
