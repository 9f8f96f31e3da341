// Requests about the financial years and the financial day: the year list (90241), the
// months of one year (90242) and the advance of the financial day (99998).
//
// 90241: no body; 9-byte records, newest year first.
// 90242: 5-byte body, the year; 12-byte records, one month number each. The server refuses
//        a year that it does not hold with "非系统使用年度，请核实！".
// 99998: 12-byte body, the user's member id; on success one 39-byte record: the new system
//        date, the new financial date and the new session timestamp (16 characters, the
//        last field is 17 bytes wide).
// Layouts: wire/system_records.h, and wire/settlement_records.h for 99998.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"

namespace velk::clientnet {

struct _YEAR_ITEM {
  std::string TheYear;         // four digits
  std::uint8_t IsCurrent = 0;  // 1 the current financial year, 0 a closed, archived year
};

_NET_RESULT RequestYearList(_NETSERVICE_PARA para, std::vector<_YEAR_ITEM>* years);
_NET_RESULT RequestYearCheck(_NETSERVICE_PARA para, std::string_view year, std::vector<unsigned>* months);
// The outputs are written only when the whole answer record came.
_NET_RESULT RequestNextFinDay(_NETSERVICE_PARA para, int memberId, std::string* systemDate, std::string* finDate,
                              std::string* timestamp);

}  // namespace velk::clientnet
