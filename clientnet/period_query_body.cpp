// The shared period query body; layout in period_query_body.h.
#include "clientnet/period_query_body.h"

#include "clientnet/request_call.h"

namespace velk::clientnet {

std::vector<char> MakePeriodQueryBody(std::string_view selector, std::string_view fromDate,
                                      std::string_view toDate, int id) {
  using B = _PERIOD_QUERY_BODY;
  RecordWriter<B> body;
  body.Text(&B::Selector, selector).Text(&B::FromDate, fromDate).Text(&B::ToDate, toDate).Int(&B::Id, id);
  return body.bytes();
}

}  // namespace velk::clientnet
