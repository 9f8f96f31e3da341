// Financial-sheet sums and expense queries. Records in wire/finsheet_records.h; the period
// figures follow the rule of financial_sheet.h (a key opens with its latest closing before
// the period).
//
//   50571 the figures of one key, or of every key matching its non-zero parts, over a
//         period of the year the body names; status 1
//   50583 the latest sheet line of exactly one key on or before a date (the request's
//         database); status 1, all figures 0 when there is none
//   50572 every sub-account of 6601 (by id) with its figures over a period of the year the
//         body names, for one member or all (MemberId 0); status = sub-accounts
//   50561 the debits of every member on every member-expense sub-account of 6601 (ids
//         beginning with 3) over a period that may span years: one record per (member,
//         sub-account), named by the latest year that has it, ordered by member name and
//         sub-account name; a pair whose sub-account is not in that year's tables drops
//         out, one whose member is not is listed without its name. The years read are the request's database and the
//         closed years of Years within the period.
//
// Failures:
//   -5057101 / -5058301 / -5057201 / -5056101  "日期格式不正确！"   a date that is not real
//   -5054301 "起始日期不能晚于截止日期！"   50561, from date later than to date
#pragma once

#include "server/core/handler_table.h"

namespace velk::server {

void RegisterFinSheetQueryHandlers(HandlerTable& table);

int HandleFinSheetSums(RequestContext& ctx);       // 50571
int HandleFinSheetLatest(RequestContext& ctx);     // 50583
int HandleExpenseSubAccSums(RequestContext& ctx);  // 50572
int HandleExpenseDetail(RequestContext& ctx);      // 50561

}  // namespace velk::server
