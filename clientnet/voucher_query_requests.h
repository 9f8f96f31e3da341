// The voucher query (request 50542): every line of one posted voucher, with the names of the
// records it refers to, ordered by sub-number and line number.
//
// Body: 13 bytes, the voucher number "%4d%02d%06d". The data-set code selects the year whose
// database holds the voucher. Answer: 785-byte records, each one _VOUCHERLINE with all 32
// members filled. Status 0 for a number that does not exist.
// Layout: wire/voucher_records.h.
#pragma once

#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "clientnet/voucher_line.h"

namespace velk::clientnet {

_NET_RESULT RequestVoucherQuery(_NETSERVICE_PARA para, std::string_view code, std::string_view voucherId,
                                std::vector<_VOUCHERLINE>* lines);

}  // namespace velk::clientnet
