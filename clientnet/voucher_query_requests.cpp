// Request 50542; layout in wire/voucher_records.h.
#include "clientnet/voucher_query_requests.h"

#include "clientnet/request_call.h"
#include "wire/requests.h"
#include "wire/voucher_records.h"

namespace velk::clientnet {
namespace {

// Copies one answer record into a line, member by member in the record's order. The wire names
// differ for the name fields (LedName, AccName, MemName, BsRlName, InvtName, InvtModel, InvtUnit),
// so a new member needs both its reader call and its wire field.
_VOUCHERLINE ReadVoucherLine(const RecordReader<wire::_VOUCHER_QUERY_ROW>& r) {
  using W = wire::_VOUCHER_QUERY_ROW;
  _VOUCHERLINE v;
  v.VoucherId = r.Text(&W::VoucherId);
  v.TabId = r.Byte(&W::TabId);
  v.LineId = r.Int(&W::LineId);
  v.KeepTime = r.Text(&W::KeepTime);
  v.AccDate = r.Text(&W::AccDate);
  v.MakerId = r.Int(&W::MakerId);
  v.MakerStyle = r.Byte(&W::MakerStyle);
  v.MakerName = r.Text(&W::MakerName);
  v.ServiceDate = r.Text(&W::ServiceDate);
  v.BillId = r.Text(&W::BillId);
  v.Descript = r.Text(&W::Descript);
  v.LedgerId = r.Int(&W::LedgerId);
  v.LedgerName = r.Text(&W::LedName);
  v.SubId = r.Int(&W::SubId);
  v.SubName = r.Text(&W::AccName);
  v.MemberId = r.Int(&W::MemberId);
  v.MemberName = r.Text(&W::MemName);
  v.MemberStyle = r.Byte(&W::MemberStyle);
  v.BsRelationId = r.Int(&W::BsRelationId);
  v.BsRelationName = r.Text(&W::BsRlName);
  v.InventoryId = r.Int(&W::InventoryId);
  v.InventoryName = r.Text(&W::InvtName);
  v.InventoryModel = r.Text(&W::InvtModel);
  v.InventoryUnit = r.Text(&W::InvtUnit);
  v.ActionType = r.Int(&W::ActionType);
  v.Amount = r.Int(&W::Amount);
  // Money is read through the reader's Amount, while the quantity member just above goes through
  // Int.
  v.SumofMoney = r.Amount(&W::SumofMoney);
  v.Remark = r.Text(&W::Remark);
  v.IsReversed = r.Byte(&W::IsReversed);
  v.ReverseId = r.Text(&W::ReverseId);
  v.Flag = r.Byte(&W::Flag);
  v.RecvItemId = r.Text(&W::RecvItemId);
  return v;
}

}  // namespace

// Sends the voucher number as the whole body and fills lines from the answer. The returned status
// is the call's own, so callers check it before trusting lines, as the tests do with status > 0.
_NET_RESULT RequestVoucherQuery(_NETSERVICE_PARA para, std::string_view code, std::string_view voucherId,
                                std::vector<_VOUCHERLINE>* lines) {
  using B = wire::_VOUCHER_QUERY_BODY;
  RecordWriter<B> body;
  body.Text(&B::VoucherId, voucherId);
  Answer a = CallServer(para, code, wire::REQ_VOUCHER_QUERY, body.Body());
  AppendRecords<wire::_VOUCHER_QUERY_ROW>(a, 0, lines, ReadVoucherLine);
  return a.result;
}

}  // namespace velk::clientnet
