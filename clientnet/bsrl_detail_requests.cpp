// Request 20244; layouts in bsrl_detail_requests.h.
#include "clientnet/bsrl_detail_requests.h"

#include "clientnet/request_call.h"
#include "wire/requests.h"

namespace velk::clientnet {

_SAS_BSRELATIONDETAIL ReadBsRelationDetail(const text::FieldReader& record) {
  using W = _BSRELATIONDETAIL_WIRE;
  const RecordReader<W> r(record);
  _SAS_BSRELATIONDETAIL d;
  d.Id = r.Int(&W::BsRelationId);
  d.Name = r.Text(&W::BsRelationName);
  d.Style = r.Byte(&W::Style);
  d.ParentId = r.Int(&W::ParentId);
  d.ChargeStyle = r.Byte(&W::ChargeStyle);
  d.ChargeId = r.Int(&W::ChargeId);
  d.ChargeName = r.Text(&W::ChargeName);
  d.CardId = r.Text(&W::CardId);
  d.Address = r.Text(&W::Address);
  d.Postcode = r.Text(&W::Postcode);
  d.Remark = r.Text(&W::Remark);
  return d;
}

_NET_RESULT RequestBsRlDetail(_NETSERVICE_PARA para, std::string_view code, int bsRelationId,
                              _SAS_BSRELATIONDETAIL* detail) {
  RecordWriter<_BSRLDETAIL_BODY> body;
  body.Int(&_BSRLDETAIL_BODY::BsRelationId, bsRelationId);
  Answer a = CallServer(para, code, wire::REQ_BSRL_DETAIL, body.bytes());
  if (a.result.status != 1) return a.result;
  if (SingleRecord<_BSRELATIONDETAIL_WIRE>(a) && detail) {
    *detail = ReadBsRelationDetail(a.Reader().Sub(0, sizeof(_BSRELATIONDETAIL_WIRE)));
  }
  return a.result;
}

}  // namespace velk::clientnet
