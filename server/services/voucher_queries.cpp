// Requests 50541 and 50542; the contract is in voucher_queries.h.
#include "server/services/voucher_queries.h"

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/services/handler_helpers.h"
#include "server/services/record_layout.h"
#include "wire/voucher_records.h"

namespace velk::server {
namespace {

using wire::_VOUCHER_QUERY_ROW;

// The lines of one voucher with the names they refer to. Only a record (Style 32 or more)
// lends its name and Style; an id of 0, or one whose record is gone or is a directory, reads
// as an empty name and style 0, and the line is answered all the same: a stored line never
// drops out for a base record. A sub-account that is not 0 must exist under the line's
// ledger, or the line drops out.
constexpr const char* kVoucherLinesSql =
    "select V.VoucherId,V.TabId,V.LineId,V.KeepTime,V.AccDate,V.MakerId,"
    "ifnull(Mk.Style,0) as MakerStyle,ifnull(Mk.MemberName,'') as MakerName,"
    "V.ServiceDate,V.BillId,V.Descript,V.LedgerId,L.LedgerName as LedName,V.SubId,"
    "case when V.SubId=0 then '' else S.AccountName end as AccName,"
    "V.MemberId,ifnull(Mm.MemberName,'') as MemName,ifnull(Mm.Style,0) as MemberStyle,"
    "V.BsRelationId,ifnull(B.BsRelationName,'') as BsRlName,"
    "V.InventoryId,ifnull(I.InventoryName,'') as InvtName,ifnull(I.Model,'') as InvtModel,"
    "ifnull(I.Unit,'') as InvtUnit,"
    "V.ActionType,V.Amount,V.SumofMoney,V.Remark,V.IsReversed,V.ReverseId,V.Flag,V.RecvItemId "
    "from Vouchers V "
    "join LedgerAccounts L on L.LedgerId=V.LedgerId "
    "left join Members Mk on V.MakerId<>0 and Mk.MemberId=V.MakerId and Mk.Style>=32 "
    "left join Members Mm on V.MemberId<>0 and Mm.MemberId=V.MemberId and Mm.Style>=32 "
    "left join BsRelations B on V.BsRelationId<>0 and B.BsRelationId=V.BsRelationId "
    "and B.Style>=32 "
    "left join Inventories I on V.InventoryId<>0 and I.InventoryId=V.InventoryId "
    "and I.Style>=32 "
    "left join SubAccounts S on V.SubId<>0 and S.LedgerId=V.LedgerId and S.AccountId=V.SubId "
    "where V.VoucherId=? "
    "and (V.SubId=0 or S.AccountId is not null) "
    "order by V.TabId,V.LineId";

#define VELK_LINE_FIELD(member, cell) VELK_RECORD_FIELD(_VOUCHER_QUERY_ROW, member, cell)

// Every field of the answer record, filled from the result column of its name.
constexpr RecordField kLineFields[] = {
    VELK_LINE_FIELD(VoucherId, kText),   VELK_LINE_FIELD(TabId, kInt),       VELK_LINE_FIELD(LineId, kInt),
    VELK_LINE_FIELD(KeepTime, kText),    VELK_LINE_FIELD(AccDate, kText),    VELK_LINE_FIELD(MakerId, kInt),
    VELK_LINE_FIELD(MakerStyle, kInt),   VELK_LINE_FIELD(MakerName, kText),  VELK_LINE_FIELD(ServiceDate, kText),
    VELK_LINE_FIELD(BillId, kText),      VELK_LINE_FIELD(Descript, kText),   VELK_LINE_FIELD(LedgerId, kInt),
    VELK_LINE_FIELD(LedName, kText),     VELK_LINE_FIELD(SubId, kInt),       VELK_LINE_FIELD(AccName, kText),
    VELK_LINE_FIELD(MemberId, kInt),     VELK_LINE_FIELD(MemName, kText),    VELK_LINE_FIELD(MemberStyle, kInt),
    VELK_LINE_FIELD(BsRelationId, kInt), VELK_LINE_FIELD(BsRlName, kText),   VELK_LINE_FIELD(InventoryId, kInt),
    VELK_LINE_FIELD(InvtName, kText),    VELK_LINE_FIELD(InvtModel, kText),  VELK_LINE_FIELD(InvtUnit, kText),
    VELK_LINE_FIELD(ActionType, kInt),   VELK_LINE_FIELD(Amount, kInt),      VELK_LINE_FIELD(SumofMoney, kMoney),
    VELK_LINE_FIELD(Remark, kText),      VELK_LINE_FIELD(IsReversed, kInt),  VELK_LINE_FIELD(ReverseId, kText),
    VELK_LINE_FIELD(Flag, kInt),         VELK_LINE_FIELD(RecvItemId, kText),
};

#undef VELK_LINE_FIELD

}  // namespace

int HandleVoucherLastId(RequestContext& ctx) {
  const std::string date = ctx.body.Raw(0, sizeof(wire::_VOUCHER_LAST_ID_BODY));
  // Year and month as the voucher number begins; anything but digits names no month.
  const std::string month = date.size() >= 7 ? date.substr(0, 4) + date.substr(5, 2) : "";
  if (!text::IsDigits(month, 6)) return 0;
  store::Statement s = ctx.db.Prepare(
      "select VoucherId from Vouchers where VoucherId>=? and VoucherId<? "
      "order by VoucherId desc limit 1");
  s.BindAll(month, month + "\x7f");
  if (!s.Step()) return 0;
  const std::string last = s.Text(0);
  text::FieldWriter answer = ctx.reply.Records(1, sizeof(wire::_VOUCHER_LAST_ID_ANSWER));
  PutInt(answer, VELK_FIELD(wire::_VOUCHER_LAST_ID_ANSWER, Serial),
         text::ParseInt(last.size() > 6 ? std::string_view(last).substr(6) : ""));
  return 1;
}

int HandleVoucherQuery(RequestContext& ctx) {
  const std::string voucherId = ctx.body.Raw(0, sizeof(wire::_VOUCHER_QUERY_BODY::VoucherId) - 1);
  store::CRecordReader rs;
  rs.Open(ctx.db, kVoucherLinesSql, voucherId);
  return AppendRecords(rs, ctx.reply, sizeof(_VOUCHER_QUERY_ROW), kLineFields);
}

}  // namespace velk::server
