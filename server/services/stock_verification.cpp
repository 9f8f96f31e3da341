// Verification into stock (32101). Body: _BILLVERIFY_HEADER, then n unverified row ids.
//
// One stock-bill number per request (allocator kind 6, 12 digits); the i-th named row
// becomes the verified row number + "%03d" of i + 1. For each named row, in body order:
//   1. the InvcBills row must be exactly one row (else it was deleted or verified meanwhile),
//      and its storage area must still be one (else its goods would go into an area the
//      books no longer list, and their voucher would never be made)
//   2. it is copied into InvtBills with the verifier (the signed-in member, whatever the
//      body says) and the request's time
//   3. a red-ink row (ReverseId set) marks the row it reverses IsReversed = 1, in the
//      archive of that row's year when the dispatcher attached it (a closed year), else in
//      this database; a row that is missing or reversed already refuses the request
//   4. except for consignment-in bills (type 5, never booked), the row waits in
//      AccInvtBills for its voucher; a red-ink row that undoes a row still waiting there
//      (negated quantity and money) removes it instead, and the two never reach the
//      accounts; a part reversal waits beside it
//   5. the day's InvtSheet row moves, and for types 5 to 8 the day's ConsignSheet row (see
//      stock_movements.h); a balance that would leave its side refuses the request
//   6. the movement journal (InvtDetail) gets its rows, and the InvcBills row goes.
// Rows are tested in body order, so a bill that takes goods out before bringing them back
// fails at its first row when the stock does not cover it. The whole request is one
// transaction: any failure leaves nothing behind.
//
// Failures:
//   -3210101 "分配单据编号失败，请核实！"   no stock-bill number left for the month
//   -3210102 "单据已经发生变化，请核实！"   a row id that is not exactly one unverified row;
//                                           also a body shorter than its ids, or n > 999
//   -3210103 "单据号<id>：出库数量大于库存数量！"  stock of the area and goods below 0
//   -3210103 "单据号<id>：商品委托或受托返还数量大于剩余委托或受托数量！"  consignment
//                                           balance past 0
//   -3210104 "没有找到冲正目标单据！"       the reversed row does not exist in its year (or
//                                           the ReverseId is not a verified row id)
//   -3210105 "原单据已经被冲销过，不能多次冲销！"  the reversed row was reversed before
//   -3210106 "单据号<id>：库区编号不存在！"  the row's storage area is no sub-account of 1405
#include "server/services/stock_verification.h"

#include <optional>
#include <set>

#include "platform/clock/clock.h"
#include "platform/store/record_reader.h"
#include "server/core/id_allocator.h"
#include "server/services/bill_row_ids.h"
#include "server/services/handler_helpers.h"
#include "server/services/reversal_target.h"
#include "server/services/stock_movements.h"
#include "server/services/stock_sheets.h"
#include "server/services/sub_accounts.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

constexpr int kReq = wire::REQ_BILL_VERIFY;
constexpr std::string_view kNoNumber = "分配单据编号失败，请核实！";
constexpr std::string_view kNoTarget = "没有找到冲正目标单据！";
constexpr const char* MSG_STOCK_SHORT = "单据号<%s>：出库数量大于库存数量！";
constexpr const char* MSG_CONSIGN_SHORT = "单据号<%s>：商品委托或受托返还数量大于剩余委托或受托数量！";
constexpr const char* MSG_STORAGE_AREA_GONE = "单据号<%s>：库区编号不存在！";

constexpr std::size_t kFirstId = sizeof(wire::_BILLVERIFY_HEADER);

// What one request's rows share.
struct Verification {
  std::string number;  // the stock-bill number
  int verifyId = 0;
  std::string time;  // the request's date and time
  std::string date;  // its date: the day of the sheet rows
};

struct SourceRow {
  std::string id;
  int type = 0, action = 0, bsRlId = 0, subId = 0, invtId = 0;
  long long amount = 0;
  std::string reverseId;
};

std::optional<SourceRow> ReadSource(store::Database& db, const std::string& id) {
  if (!IsBillRowId(id)) return std::nullopt;
  store::CRecordReader rs;
  rs.Open(db,
          "select BusinessType,ActionType,BsRlId,SubId,InvtId,Amount,ReverseId from InvcBills "
          "where BillId=?",
          id);
  if (rs.RecordCount() != 1) return std::nullopt;
  return SourceRow{id,
                   rs.GetInt("BusinessType"),
                   rs.GetInt("ActionType"),
                   rs.GetInt("BsRlId"),
                   rs.GetInt("SubId"),
                   rs.GetInt("InvtId"),
                   rs.GetInt64("Amount"),
                   rs.GetString("ReverseId")};
}

// The source row under its verified id, into InvtBills or AccInvtBills.
void CopyVerified(store::Database& db, std::string_view table, const Verification& v, const std::string& verifiedId,
                  const std::string& sourceId) {
  db.Exec("insert into " + std::string(table) +
              "(BillId,OpId,MakerId,MakeTime,BusinessType,BsRlId,PaymentMode,Descript,"
              "ActionType,SubId,InvtId,Remark,Amount,SumofMoney,VerifyId,VerifyTime,ReverseId) "
              "select ?,OpId,MakerId,MakeTime,BusinessType,BsRlId,PaymentMode,Descript,"
              "ActionType,SubId,InvtId,Remark,Amount,SumofMoney,?,?,ReverseId "
              "from InvcBills where BillId=?",
          verifiedId, v.verifyId, v.time, sourceId);
}

// Marks the reversed row; 0 or the failure status (message set).
int MarkReversed(RequestContext& ctx, const std::string& reverseId) {
  const ReversalTarget target = FindReversalTarget(ctx.db, reverseId);
  if (target.standing == ReversalTarget::kMissing) return Refuse(ctx.reply, wire::HandlerFailure(kReq, 4), kNoTarget);
  if (target.standing == ReversalTarget::kReversed)
    return Refuse(ctx.reply, wire::HandlerFailure(kReq, 5), kReversedBefore);
  ctx.db.Exec("update " + target.table + " set IsReversed=1 where BillId=?", reverseId);
  return 0;
}

// True when the red-ink row undoes the row it reverses whole while that one still waits for
// its voucher: same type, action, area and goods, negated quantity and money (in cents).
bool UndoesQueuedRow(store::Database& db, const SourceRow& row) {
  return ExactlyOneRow(db,
                       "select q.BillId from AccInvtBills q,InvcBills b where q.BillId=? and b.BillId=? "
                       "and q.BusinessType=b.BusinessType and q.ActionType=b.ActionType and q.SubId=b.SubId "
                       "and q.InvtId=b.InvtId and q.Amount+b.Amount=0 "
                       "and round(q.SumofMoney*100)+round(b.SumofMoney*100)=0",
                       row.reverseId, row.id);
}

// Puts the verified row in the posting queue, or cancels it against the row it reverses
// while that one is still queued. Only a whole reversal cancels: a part reversal cancelled
// against the whole row would keep the part that stays in stock out of the accounts, so it
// is queued beside the row it reverses.
void QueueForVoucher(store::Database& db, const Verification& v, const SourceRow& row, const std::string& verifiedId) {
  if (!wire::WaitsForVoucher(row.type)) return;
  if (!row.reverseId.empty() && UndoesQueuedRow(db, row)) {
    db.Exec("delete from AccInvtBills where BillId=?", row.reverseId);
    return;
  }
  CopyVerified(db, "AccInvtBills", v, verifiedId, row.id);
}

std::string Format(const char* pattern, const std::string& id) {
  std::string message(pattern);
  message.replace(message.find("%s"), 2, id);
  return message;
}

// Moves the sheets; 0 or the failure status (message set).
int MoveSheets(RequestContext& ctx, const Verification& v, const SourceRow& row) {
  const StockMovement m = MovementOf(row.type, row.action, row.amount);
  if (!MoveInvtSheet(ctx.db, v.date, row.subId, row.invtId, m.invt))
    return Refuse(ctx.reply, wire::HandlerFailure(kReq, 3), Format(MSG_STOCK_SHORT, row.id));
  if (m.consigns && !MoveConsignSheet(ctx.db, v.date, row.subId, row.invtId, row.bsRlId, m.consign))
    return Refuse(ctx.reply, wire::HandlerFailure(kReq, 3), Format(MSG_CONSIGN_SHORT, row.id));
  return 0;
}

void Journal(store::Database& db, const Verification& v, const SourceRow& row, const std::string& verifiedId) {
  for (const JournalEntry& e : JournalOf(row.type, row.action))
    db.Exec(
        "insert into InvtDetail(KeepTime,BillId,SubId,InventoryId,BusinessType,ActionType,Amount) "
        "select ?,?,SubId,InvtId,?,?,Amount from InvcBills where BillId=?",
        v.time, verifiedId, e.businessType, e.actionType, row.id);
}

int VerifyRow(RequestContext& ctx, const Verification& v, int index, const std::string& id) {
  const std::optional<SourceRow> row = ReadSource(ctx.db, id);
  if (!row) return Refuse(ctx.reply, wire::HandlerFailure(kReq, 2), MSG_BILL_CHANGED);
  if (!IsStorageArea(ctx.db, row->subId))
    return Refuse(ctx.reply, wire::HandlerFailure(kReq, 6), Format(MSG_STORAGE_AREA_GONE, id));
  const std::string verifiedId = RowIdOf(v.number, index);
  CopyVerified(ctx.db, "InvtBills", v, verifiedId, id);
  if (!row->reverseId.empty())
    if (int status = MarkReversed(ctx, row->reverseId); status < 0) return status;
  QueueForVoucher(ctx.db, v, *row, verifiedId);
  if (int status = MoveSheets(ctx, v, *row); status < 0) return status;
  Journal(ctx.db, v, *row, verifiedId);
  ctx.db.Exec("delete from InvcBills where BillId=?", id);
  return 0;
}

}  // namespace

int HandleBillVerify(RequestContext& ctx) {
  std::vector<std::string> ids;
  if (!ReadRowIds(ctx.body, kFirstId, ids, wire::kMaxBillRows))
    return Refuse(ctx.reply, wire::HandlerFailure(kReq, 2), MSG_BILL_CHANGED);
  Verification v;
  if (AllocateId(ctx.db, IDKIND_INVTBILL, v.number) != 1)
    return Refuse(ctx.reply, wire::HandlerFailure(kReq, 1), kNoNumber);
  v.verifyId = ctx.session.memberId;
  v.time = clock::FormatDateTime(ctx.now);
  v.date = clock::FormatDate(ctx.now);
  for (int i = 0; i < static_cast<int>(ids.size()); ++i)
    if (int status = VerifyRow(ctx, v, i, ids[static_cast<std::size_t>(i)]); status < 0) return status;
  return 0;
}

std::vector<std::string> ReversedYears(store::Database& db, const text::FieldReader& body) {
  std::vector<std::string> ids;
  std::set<std::string> years;
  if (!ReadRowIds(body, kFirstId, ids, wire::kMaxBillRows)) return {};
  for (const std::string& id : ids) {
    if (!IsBillRowId(id)) continue;
    store::CRecordReader rs;
    rs.Open(db, "select ReverseId from InvcBills where BillId=?", id);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const std::string reverseId = rs.GetString("ReverseId");
      if (IsStockBillRowId(reverseId)) years.insert(reverseId.substr(0, 4));
    }
  }
  return {years.begin(), years.end()};
}

}  // namespace velk::server
