// Year list, year check and next financial day; layouts in wire/system_records.h and
// wire/settlement_records.h (99998).
#include "clientnet/fin_year_requests.h"

#include "clientnet/request_call.h"
#include "wire/requests.h"
#include "wire/settlement_records.h"
#include "wire/system_records.h"

namespace velk::clientnet {

_NET_RESULT RequestYearList(_NETSERVICE_PARA para, std::vector<_YEAR_ITEM>* years) {
  // The year list goes out with an empty code and no body.
  Answer a = CallServer(para, "", wire::REQ_YEAR_LIST);
  using W = wire::_YEAR_LIST_ROW;
  // Each record, read from offset 0, becomes one _YEAR_ITEM. The year is read as text and
  // IsCurrent is copied as its byte.
  AppendRecords<W>(a, 0, years, [](const RecordReader<W>& r) {
    return _YEAR_ITEM{r.Text(&W::TheYear), r.Byte(&W::IsCurrent)};
  });
  return a.result;
}

_NET_RESULT RequestYearCheck(_NETSERVICE_PARA para, std::string_view year, std::vector<unsigned>* months) {
  using B = wire::_YEAR_CHECK_BODY;
  RecordWriter<B> body;
  // The year is written as text into TheYear. Its length is not checked here.
  body.Text(&B::TheYear, year);
  Answer a = CallServer(para, "", wire::REQ_YEAR_CHECK, body.Body());
  using W = wire::_YEAR_CHECK_ROW;
  // Each record's Month int is cast to unsigned as it stands. A negative value would wrap rather
  // than be refused.
  AppendRecords<W>(a, 0, months, [](const RecordReader<W>& r) { return static_cast<unsigned>(r.Int(&W::Month)); });
  return a.result;
}

_NET_RESULT RequestNextFinDay(_NETSERVICE_PARA para, int memberId, std::string* systemDate, std::string* finDate,
                              std::string* timestamp) {
  using B = wire::_NEXT_FIN_DAY_BODY;
  RecordWriter<B> body;
  // Only the member id goes out. Unlike the detail requests, the status is not compared with 1
  // before SingleRecord.
  body.Int(&B::MemberId, memberId);
  Answer a = CallServer(para, "", wire::REQ_NEXT_FIN_DAY, body.Body());
  using W = wire::_NEXT_FIN_DAY_ANSWER;
  // Each null output is skipped, so a caller may ask for any subset of the three values.
  if (auto r = SingleRecord<W>(a)) {
    if (systemDate) *systemDate = r->Text(&W::SystemDate);
    if (finDate) *finDate = r->Text(&W::AccDate);
    // The timestamp is taken with Raw, where the two dates go through Text, so it comes back as
    // the field holds it.
    if (timestamp) *timestamp = r->Raw(&W::Timestamp);
  }
  return a.result;
}

}  // namespace velk::clientnet
