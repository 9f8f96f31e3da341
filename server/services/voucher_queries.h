// Requests 50541 and 50542: the last voucher number of a month and the lines of one
// voucher, read from the Vouchers of the database the request's header selected (the
// current year or a closed year's archive). Records in wire/voucher_records.h.
//
// 50541: the body's date names a month (characters 0-3 the year, 5-6 the month); the
// answer is the sequence number of the month's highest voucher number (its characters from
// the seventh on), status 1, or an empty body with status 0 when the month has none.
// 50542: one record per line of the voucher number in the body, ordered by TabId and
// LineId, with the names of its maker, ledger, sub-account, member, business relation and
// goods; status = the number of lines. A line drops out when its ledger is unknown or when
// its sub-account is not 0 and has no row under its ledger; a maker, member, relation or
// goods that is gone or is a directory lends no name (empty, Style 0), and the line is
// answered all the same. Neither has a failure of its own.
#pragma once

#include "server/core/request_context.h"

namespace velk::server {

int HandleVoucherLastId(RequestContext& ctx);
int HandleVoucherQuery(RequestContext& ctx);

}  // namespace velk::server
