// The 39-byte body shared by the trade statistics (50543 to 50549) and the expense
// sub-account sums (50572): the year selector ("CUR" or a closed year, whose archive the
// server reads), a period and one id.
#pragma once

#include <string_view>
#include <vector>

namespace velk::clientnet {

#pragma pack(push, 1)
struct _PERIOD_QUERY_BODY {
  char Selector[5];   //  0: "CUR" or a four-digit year
  char FromDate[11];  //  5: "YYYY-MM-DD"
  char ToDate[11];    // 16: "YYYY-MM-DD"
  char Id[12];        // 27: business relation or member
};
#pragma pack(pop)
static_assert(sizeof(_PERIOD_QUERY_BODY) == 39);

std::vector<char> MakePeriodQueryBody(std::string_view selector, std::string_view fromDate,
                                      std::string_view toDate, int id);

}  // namespace velk::clientnet
