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

// BILL_FIELD simply forwards to VELK_RECORD_FIELD; both macros exist only to build the two field
// tables below and are undefined right after them.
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

// The list record's fields run in the same order as BillRowQuery's select list: BillId, the 22
// shared fields, then ReverseId.
constexpr RecordField kBillListFields[] = {
    BILL_FIELD(wire::_BILLLIST_ROW, BillId, kText),
    BILL_SHARED_FIELDS(wire::_BILLLIST_ROW),
    BILL_FIELD(wire::_BILLLIST_ROW, ReverseId, kText),
};

using StockRow = wire::_STOCKBILLLIST_ROW;
// The verified record adds the verification fields up front and keeps IsReversed and ReverseId
// last, so dropping the table's tail removes exactly the reversal pair.
constexpr RecordField kStockBillFields[] = {
    BILL_FIELD(StockRow, BillId, kText),     BILL_FIELD(StockRow, VerifyTime, kText),
    BILL_FIELD(StockRow, VerifyStyle, kInt), BILL_FIELD(StockRow, VerifyId, kInt),
    BILL_FIELD(StockRow, VerifyName, kText), BILL_SHARED_FIELDS(StockRow),
    BILL_FIELD(StockRow, IsReversed, kInt),  BILL_FIELD(StockRow, ReverseId, kText),
};
// AppendStockBillRows trims this many fields from the end; it must equal the number of fields
// placed after the shared ones in kStockBillFields.
constexpr std::size_t kReversalFields = 2;  // the last two of kStockBillFields

#undef BILL_SHARED_FIELDS
#undef BILL_FIELD

// Every name or style taken from a joined table falls back to '' or 0, because each join is a left
// join and a missing or filtered-out record leaves its columns null; the aliases match the
// record's field names.
constexpr std::string_view kSharedColumns =
    "ifnull(Ops.Style,0) as OpStyle,b.OpId as OpId,ifnull(Ops.MemberName,'') as OpName,"
    "ifnull(Makers.Style,0) as MakerStyle,b.MakerId as MakerId,ifnull(Makers.MemberName,'') as MakerName,"
    "b.MakeTime as MakeTime,b.BusinessType as BusinessType,b.BsRlId as BsRlId,"
    "ifnull(BsRl.BsRelationName,'') as BsRlName,b.PaymentMode as PaymentMode,b.Descript as Descript,"
    "b.ActionType as ActionType,b.SubId as SubId,ifnull(S.AccountName,'') as AccountName,"
    "b.InvtId as InvtId,ifnull(Invt.InventoryName,'') as InvtName,ifnull(Invt.Model,'') as InvtModel,"
    "ifnull(Invt.Unit,'') as InvtUnit,b.Remark as Remark,b.Amount as Amount,"
    "b.SumofMoney as SumofMoney";

// Members, relations and goods are joined only for a nonzero id whose record has Style>=32, so an
// id of 0 or a lower style yields the fallbacks; storage areas are sub-accounts of ledger 1405,
// joined on the id alone.
constexpr std::string_view kSharedJoins =
    " left join Members Ops on b.OpId<>0 and Ops.MemberId=b.OpId and Ops.Style>=32"
    " left join Members Makers on b.MakerId<>0 and Makers.MemberId=b.MakerId and Makers.Style>=32"
    " left join BsRelations BsRl on b.BsRlId<>0 and BsRl.BsRelationId=b.BsRlId and BsRl.Style>=32"
    " left join SubAccounts S on S.LedgerId=1405 and S.AccountId=b.SubId"
    " left join Inventories Invt on b.InvtId<>0 and Invt.InventoryId=b.InvtId and Invt.Style>=32";

constexpr std::string_view kVerifierJoin =
    " left join Members Verifies on b.VerifyId<>0 and Verifies.MemberId=b.VerifyId and Verifies.Style>=32";

}  // namespace

std::string BillRowQuery(std::string_view condition) {
  // The condition is spliced in as text and may carry ?n placeholders that the caller binds, as
  // kListCondition's ?1 to ?3 or "b.BillId=?1"; rows come back in BillId order.
  return Joined({"select b.BillId as BillId,", kSharedColumns, ",b.ReverseId as ReverseId", " from InvcBills b",
                 kSharedJoins, " where ", condition, " order by b.BillId"});
}

std::string VerifiedRowQuery(std::string_view table, std::string_view condition) {
  // The table is the caller's, aliased b; no order is imposed, so the order of the rows is left to
  // the condition and the database.
  return Joined(
      {"select b.BillId as BillId,b.VerifyTime as VerifyTime,"
       "ifnull(Verifies.Style,0) as VerifyStyle,b.VerifyId as VerifyId,"
       "ifnull(Verifies.MemberName,'') as VerifyName,",
       kSharedColumns, ",b.IsReversed as IsReversed,b.ReverseId as ReverseId from ", table, " b", kVerifierJoin,
       kSharedJoins, " where ", condition});
}

int AppendBillListRows(store::CRecordReader& rs, Reply& reply) {
  // Returns what AppendRecords returns, with each record as wide as a _BILLLIST_ROW.
  return AppendRecords(rs, reply, sizeof(wire::_BILLLIST_ROW), kBillListFields);
}

int AppendStockBillRows(store::CRecordReader& rs, Reply& reply, Reversal reversal) {
  if (reversal == Reversal::kWith) return AppendRecords(rs, reply, sizeof(StockRow), kStockBillFields);
  // Without the reversal pair: of 5 + 22 + 2 = 29 fields the first 27 are written, into records
  // kStockBillDetailRowSize wide.
  const std::span<const RecordField> fields(kStockBillFields);
  return AppendRecords(rs, reply, wire::kStockBillDetailRowSize, fields.first(fields.size() - kReversalFields));
}

}  // namespace velk::server
