// The voucher line builder and request 50501; see voucher_line.h. The body's layout is the
// shared wire form (wire/voucher_line.h), which the server's voucher save reads.
#include "clientnet/voucher_line.h"

#include <utility>

#include "clientnet/request_call.h"
#include "wire/requests.h"
#include "wire/voucher_line.h"

namespace velk::clientnet {
namespace {

wire::VoucherLineFields WireFieldsOf(const _VOUCHERLINE& v) {
  wire::VoucherLineFields f;
  f.TabId = v.TabId;
  f.LineId = v.LineId;
  f.MakerId = v.MakerId;
  f.BillId = v.BillId;
  f.ServiceDate = v.ServiceDate;
  f.Descript = v.Descript;
  f.LedgerId = v.LedgerId;
  f.SubId = v.SubId;
  f.MemberId = v.MemberId;
  f.BsRelationId = v.BsRelationId;
  f.InventoryId = v.InventoryId;
  f.ActionType = v.ActionType;
  f.Amount = v.Amount;
  f.SumofMoney = v.SumofMoney;
  f.Remark = v.Remark;
  f.ReverseId = v.ReverseId;
  f.Flag = v.Flag;
  f.RecvItemId = v.RecvItemId;
  return f;
}

}  // namespace

_VOUCHERLINE MakeVoucherLine(std::uint8_t TabId, int LineId, int MakerId, std::uint8_t makerStyle,
                             std::string makerName, std::string ServiceDate, std::string BillId, std::string Descript,
                             int LedgerId, std::string ledgerName, int SubId, std::string subName, int MemberId,
                             std::string memberName, std::uint8_t memberStyle, int BsRelationId,
                             std::string relationName, int InventoryId, std::string goodsName, std::string goodsModel,
                             std::string goodsUnit, int ActionType, int Amount, double SumofMoney, std::string Remark,
                             std::string ReverseId, std::uint8_t Flag, std::string RecvItemId) {
  return _VOUCHERLINE{.TabId = TabId,
                      .LineId = LineId,
                      .MakerId = MakerId,
                      .MakerStyle = makerStyle,
                      .MakerName = std::move(makerName),
                      .ServiceDate = std::move(ServiceDate),
                      .BillId = std::move(BillId),
                      .Descript = std::move(Descript),
                      .LedgerId = LedgerId,
                      .LedgerName = std::move(ledgerName),
                      .SubId = SubId,
                      .SubName = std::move(subName),
                      .MemberId = MemberId,
                      .MemberName = std::move(memberName),
                      .MemberStyle = memberStyle,
                      .BsRelationId = BsRelationId,
                      .BsRelationName = std::move(relationName),
                      .InventoryId = InventoryId,
                      .InventoryName = std::move(goodsName),
                      .InventoryModel = std::move(goodsModel),
                      .InventoryUnit = std::move(goodsUnit),
                      .ActionType = ActionType,
                      .Amount = Amount,
                      .SumofMoney = SumofMoney,
                      .Remark = std::move(Remark),
                      .ReverseId = std::move(ReverseId),
                      .Flag = Flag,
                      .RecvItemId = std::move(RecvItemId)};
}

_NET_RESULT RequestVoucherSave(_NETSERVICE_PARA para, const std::vector<_VOUCHERLINE>* lines) {
  std::vector<wire::VoucherLineFields> sent;
  if (lines) {
    sent.reserve(lines->size());
    for (const _VOUCHERLINE& v : *lines) sent.push_back(WireFieldsOf(v));
  }
  return CallServer(para, "", wire::REQ_VOUCHER_SAVE, wire::MakeVoucherBody(sent)).result;
}

}  // namespace velk::clientnet
