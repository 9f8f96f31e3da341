// Year list, year check and next financial day; layouts in fin_year_requests.h.
#include "clientnet/fin_year_requests.h"

#include "clientnet/request_call.h"
#include "wire/requests.h"

namespace velk::clientnet {

_NET_RESULT RequestYearList(_NETSERVICE_PARA para, std::vector<_YEAR_ITEM>* years) {
  Answer a = CallServer(para, "", wire::REQ_YEAR_LIST);
  AppendRecords<_YEAR_ITEM_WIRE>(a, 0, years, [](const RecordReader<_YEAR_ITEM_WIRE>& r) {
    return _YEAR_ITEM{r.Text(&_YEAR_ITEM_WIRE::TheYear), r.Byte(&_YEAR_ITEM_WIRE::IsCurrent)};
  });
  return a.result;
}

_NET_RESULT RequestYearCheck(_NETSERVICE_PARA para, std::string_view year, std::vector<unsigned>* months) {
  RecordWriter<_YEARCHECK_BODY> body;
  body.Text(&_YEARCHECK_BODY::Year, year);
  Answer a = CallServer(para, "", wire::REQ_YEAR_CHECK, body.bytes());
  AppendRecords<_MONTH_WIRE>(a, 0, months, [](const RecordReader<_MONTH_WIRE>& r) {
    return static_cast<unsigned>(r.Int(&_MONTH_WIRE::Month));
  });
  return a.result;
}

_NET_RESULT RequestNextFinDay(_NETSERVICE_PARA para, int memberId, std::string* systemDate,
                              std::string* finDate, std::string* timestamp) {
  RecordWriter<_NEXTFINDAY_BODY> body;
  body.Int(&_NEXTFINDAY_BODY::MemberId, memberId);
  Answer a = CallServer(para, "", wire::REQ_NEXT_FIN_DAY, body.bytes());
  if (auto r = SingleRecord<_NEXTFINDAY_ANSWER>(a)) {
    if (systemDate) *systemDate = r->Text(&_NEXTFINDAY_ANSWER::SystemDate);
    if (finDate) *finDate = r->Text(&_NEXTFINDAY_ANSWER::FinDate);
    if (timestamp) *timestamp = r->Raw(&_NEXTFINDAY_ANSWER::Timestamp);
  }
  return a.result;
}

}  // namespace velk::clientnet
