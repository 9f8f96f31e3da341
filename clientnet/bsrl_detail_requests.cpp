// Request 20244; layouts in wire/bsrelation_records.h and wire/tree_records.h (the body).
#include "clientnet/bsrl_detail_requests.h"

#include "clientnet/request_call.h"
#include "wire/bsrelation_records.h"
#include "wire/requests.h"

namespace velk::clientnet {

// Every member is read by its position in _BSRL_DETAIL_ROW. Style and ChargeStyle are single
// bytes, the ids are ints and the rest is text. Nothing is checked or defaulted here.
_SAS_BSRELATIONDETAIL ReadBsRelationDetail(const text::FieldReader& record) {
  using W = wire::_BSRL_DETAIL_ROW;
  // The reader's accessors take member pointers of W, so each value is found by its field in the
  // row layout, not by a running offset.
  const RecordReader<W> r(record);
  _SAS_BSRELATIONDETAIL d;
  d.Id = r.Int(&W::BsRelationId);
  d.Name = r.Text(&W::BsRelationName);
  d.Style = r.Byte(&W::BsRelationsStyle);
  d.ParentId = r.Int(&W::ParentId);
  d.ChargeStyle = r.Byte(&W::ChargeStyle);
  d.ChargeId = r.Int(&W::ChargeId);
  d.ChargeName = r.Text(&W::ChargeName);
  d.CardId = r.Text(&W::CardId);
  d.Address = r.Text(&W::Address);
  d.Postcode = r.Text(&W::postcode);
  d.Remark = r.Text(&W::Remark);
  return d;
}

_NET_RESULT RequestBsRlDetail(_NETSERVICE_PARA para, std::string_view code, int bsRelationId,
                              _SAS_BSRELATIONDETAIL* detail) {
  using B = wire::_ID_BODY;
  RecordWriter<B> body;
  body.Int(&B::Id, bsRelationId);
  Answer a = CallServer(para, code, wire::REQ_BSRL_DETAIL, body.Body());
  // Any status other than exactly 1 returns before the body is looked at, so *detail keeps
  // whatever the caller had in it.
  if (a.result.status != 1) return a.result;
  // With a null detail the request still runs and its result is returned, but nothing is read.
  // When SingleRecord yields nothing, *detail is left untouched as well.
  if (auto r = SingleRecord<wire::_BSRL_DETAIL_ROW>(a); r && detail) *detail = ReadBsRelationDetail(r->fields());
  return a.result;
}

}  // namespace velk::clientnet
