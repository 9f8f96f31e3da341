// The selection library's requests; layouts in wire/.
#include "selectlib/select_requests.h"

#include "clientnet/request_call.h"
#include "wire/bsrelation_records.h"
#include "wire/goods_records.h"
#include "wire/requests.h"
#include "wire/tree_records.h"

namespace velk::selectlib {

using clientnet::Answer;
using clientnet::AppendRecords;
using clientnet::CallServer;
using clientnet::RecordReader;
using clientnet::RecordWriter;

_NET_RESULT RequestMemberList(_NETSERVICE_PARA para, std::string_view code, std::vector<_SAS_MEMBERREC>* members) {
  // No body. Each row is appended after whatever `members` already holds, mapped to id, name,
  // Style and parent.
  Answer a = CallServer(para, code, wire::REQ_MEMBER_LIST);
  using W = wire::_TREE_LIST_ROW;
  AppendRecords<W>(a, 0, members, [](const RecordReader<W>& r) {
    return _SAS_MEMBERREC{r.Int(&W::Id), r.Text(&W::Name), r.Byte(&W::Style), r.Int(&W::ParentId)};
  });
  return a.result;
}

_NET_RESULT RequestBsRlChargeList(_NETSERVICE_PARA para, std::string_view code,
                                  std::vector<_SAS_MEMBERREC>* chargeMembers) {
  Answer a = CallServer(para, code, wire::REQ_BSRL_CHARGE_LIST);
  using W = wire::_CHARGE_ROW;
  // A charge row carries only the member's id and name, so Style and ParentId are filled with 0
  // here.
  AppendRecords<W>(a, 0, chargeMembers, [](const RecordReader<W>& r) {
    return _SAS_MEMBERREC{r.Int(&W::MemberId), r.Text(&W::MemberName), 0, 0};
  });
  return a.result;
}

_NET_RESULT RequestBsRlDetailList(_NETSERVICE_PARA para, std::string_view code,
                                  std::vector<_SAS_BSRELATIONDETAIL>* relations) {
  Answer a = CallServer(para, code, wire::REQ_BSRL_DETAIL_LIST);
  using W = wire::_BSRL_DETAIL_ROW;
  // Each relation row is decoded whole by the shared clientnet reader instead of field by field.
  AppendRecords<W>(a, 0, relations,
                   [](const RecordReader<W>& r) { return clientnet::ReadBsRelationDetail(r.fields()); });
  return a.result;
}

_NET_RESULT RequestInvtList(_NETSERVICE_PARA para, std::string_view code, std::uint8_t sortBy,
                            std::vector<_SAS_INVENTORYREC>* goods) {
  using B = wire::InvtListBody;
  // This is the only request here with a body: the sort selector written into the body layout,
  // e.g. kInvtListByName (2) for directories first, then by name, model and unit.
  RecordWriter<B> body;
  body.Int(&B::SortBy, sortBy);
  Answer a = CallServer(para, code, wire::REQ_INVT_LIST, body.bytes());
  using W = wire::_INVT_DETAIL_ROW;
  AppendRecords<W>(a, 0, goods, [](const RecordReader<W>& r) {
    // Nine fields are copied one by one from the row, including Descript, BarCode and Maker, which
    // the caller receives with the chosen record.
    _SAS_INVENTORYREC g;
    g.Id = r.Int(&W::InventoryId);
    g.Name = r.Text(&W::InventoryName);
    g.Style = r.Byte(&W::Style);
    g.ParentId = r.Int(&W::ParentId);
    g.Model = r.Text(&W::Model);
    g.Unit = r.Text(&W::Unit);
    g.Descript = r.Text(&W::Descript);
    g.BarCode = r.Text(&W::BarCode);
    g.Maker = r.Text(&W::Maker);
    return g;
  });
  // The status comes from the call itself, not from the rows appended, so callers must check it
  // before trusting the array.
  return a.result;
}

}  // namespace velk::selectlib
