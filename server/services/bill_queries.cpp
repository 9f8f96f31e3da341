// The joined bill queries and their records; see bill_queries.h. The fields shared by the
// bill list record and the verified record are named once (BILL_SHARED_FIELDS), and so are
// the select-list and the joins they come from.
#include "server/services/bill_queries.h"

#include <span>

#include "server/services/record_layout.h"
#include "server/services/statement_text.h"
#include "wire/bill_records.h"

namespace velk::server {
namespace {

#define BILL_FIELD(Record, member, cell) VELK_RECORD_FIELD(Record, member, cell)

// The fields between the row id (and the verification) and the reversal fields.
#define BILL_SHARED_FIELDS(R)                                                                           \
  BILL_FIELD(R, OpStyle, kInt), BILL_FIELD(R, OpId, kInt), BILL_FIELD(R, OpName, kText),                \
      BILL_FIELD(R, MakerStyle, kInt), BILL_FIELD(R, MakerId, kInt), BILL_FIELD(R, MakerName, kText),   \
      BILL_FIELD(R, MakeTime, kText), BILL_FIELD(R, BusinessType, kInt), BILL_FIELD(R, BsRlId, kInt),   \
      BILL_FIELD(R, BsRlName, kText), BILL_FIELD(R, PaymentMode, kInt), BILL_FIELD(R, Descript, kText), \
      BILL_FIELD(R, ActionType, kInt), BILL_FIELD(R, SubId, kInt), BILL_FIELD(R, AccountName, kText),   \
      BILL_FIELD(R, InvtId, kInt), BILL_FIELD(R, InvtName, kText), BILL_FIELD(R, InvtModel, kText),     \
      BILL_FIELD(R, InvtUnit, kText), BILL_FIELD(R, Remark, kText), BILL_FIELD(R, Amount, kInt),        \
      BILL_FIELD(R, SumofMoney, kMoney)

constexpr RecordField kBillListFields[] = {
    BILL_FIELD(wire::_BILLLIST_ROW, BillId, kText),
    BILL_SHARED_FIELDS(wire::_BILLLIST_ROW),
    BILL_FIELD(wire::_BILLLIST_ROW, ReverseId, kText),
};

using StockRow = wire::_STOCKBILLLIST_ROW;
constexpr RecordField kStockBillFields[] = {
    BILL_FIELD(StockRow, BillId, kText),     BILL_FIELD(StockRow, VerifyTime, kText),
    BILL_FIELD(StockRow, VerifyStyle, kInt), BILL_FIELD(StockRow, VerifyId, kInt),
    BILL_FIELD(StockRow, VerifyName, kText), BILL_SHARED_FIELDS(StockRow),
    BILL_FIELD(StockRow, IsReversed, kInt),  BILL_FIELD(StockRow, ReverseId, kText),
};
constexpr std::size_t kReversalFields = 2;  // the last two of kStockBillFields

#undef BILL_SHARED_FIELDS
#undef BILL_FIELD

constexpr std::string_view kSharedColumns =
    "Ops.OpStyle as OpStyle,b.OpId as OpId,Ops.OpName as OpName,"
    "Makers.MakerStyle as MakerStyle,b.MakerId as MakerId,Makers.MakerName as MakerName,"
    "b.MakeTime as MakeTime,b.BusinessType as BusinessType,b.BsRlId as BsRlId,"
    "BsRl.BsRlName as BsRlName,b.PaymentMode as PaymentMode,b.Descript as Descript,"
    "b.ActionType as ActionType,b.SubId as SubId,S.AccountName as AccountName,"
    "b.InvtId as InvtId,Invt.InvtName as InvtName,Invt.InvtModel as InvtModel,"
    "Invt.InvtUnit as InvtUnit,b.Remark as Remark,b.Amount as Amount,"
    "b.SumofMoney as SumofMoney";

constexpr std::string_view kSharedJoins =
    " join (select MemberId as OpId,Style as OpStyle,MemberName as OpName from Members"
    " where Style>=32) Ops on b.OpId=Ops.OpId"
    " join (select MemberId as MakerId,Style as MakerStyle,MemberName as MakerName from Members"
    " where Style>=32) Makers on b.MakerId=Makers.MakerId"
    " join (select BsRelationId as BsRlId,BsRelationName as BsRlName from BsRelations"
    " where Style>=32 union select 0,'') BsRl on b.BsRlId=BsRl.BsRlId"
    " join (select AccountId,AccountName from SubAccounts where LedgerId=1405) S"
    " on S.AccountId=b.SubId"
    " join (select InventoryId as InvtId,InventoryName as InvtName,Model as InvtModel,"
    "Unit as InvtUnit from Inventories where Style>=32) Invt on b.InvtId=Invt.InvtId";

constexpr std::string_view kVerifierJoin =
    " join (select MemberId as VerifyId,Style as VerifyStyle,MemberName as VerifyName"
    " from Members where Style>=32) Verifies on b.VerifyId=Verifies.VerifyId";

}  // namespace

std::string BillRowQuery(std::string_view condition) {
  return Joined({"select b.BillId as BillId,", kSharedColumns, ",b.ReverseId as ReverseId", " from InvcBills b",
                 kSharedJoins, " where ", condition, " order by b.BillId"});
}

std::string VerifiedRowQuery(std::string_view table, std::string_view condition) {
  return Joined(
      {"select b.BillId as BillId,b.VerifyTime as VerifyTime,"
       "Verifies.VerifyStyle as VerifyStyle,b.VerifyId as VerifyId,"
       "Verifies.VerifyName as VerifyName,",
       kSharedColumns, ",b.IsReversed as IsReversed,b.ReverseId as ReverseId from ", table, " b", kVerifierJoin,
       kSharedJoins, " where ", condition});
}

int AppendBillListRows(store::CRecordReader& rs, Reply& reply) {
  return AppendRecords(rs, reply, sizeof(wire::_BILLLIST_ROW), kBillListFields);
}

int AppendStockBillRows(store::CRecordReader& rs, Reply& reply, Reversal reversal) {
  if (reversal == Reversal::kWith) return AppendRecords(rs, reply, sizeof(StockRow), kStockBillFields);
  const std::span<const RecordField> fields(kStockBillFields);
  return AppendRecords(rs, reply, wire::kStockBillDetailRowSize, fields.first(fields.size() - kReversalFields));
}

}  // namespace velk::server
