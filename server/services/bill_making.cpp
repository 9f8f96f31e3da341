// Making, deleting and preparing bills not yet verified (InvcBills).
//
// 31101 stores a bill whole or not at all: its number comes from the allocator (kind 5,
// 11 digits; a refused request gives it back), its rows are numbered 001 upwards in body
// order, and every row carries the bill's head. The maker is the signed-in member, whatever
// the body says. Failures, in the order they are tested:
//   -3110101 "未找到指定的记录！"               a body shorter than its rows, or n outside 0..999
//   -3110102 "今日单据记录数达到系统设定的上限！" no bill number left for the day
//   -3110103 "经办编号不存在！"                 OpId is not exactly one member
//   -3110104 "制单编号不存在！"                 the maker is not exactly one member
//   -3110105 "业务编号不存在！"                 type 1 or 2 and BsRlId is not exactly one relation
//   -3110106 "库区编号不存在！"                 a row's storage area is not under ledger 1405
//   -3110107 "商品编号不存在！"                 a row's goods record does not exist
//   -3110108 "冲正单据编号不正确！"             a row's ReverseId is neither empty nor a
//                                               verified row id (15 digits)
//   -3110109 MSG_MONEY_OUT_OF_RANGE             a row's money does not fit its field
//   -3110110 "原单据已经被冲销过，不能多次冲销！" a row reverses a verified row that a verified
//                                               red-ink row reversed already (the
//                                               verification's check: reversal_target.h; the
//                                               closed years its rows name are attached);
//            MSG_REVERSAL_PENDING                 or that a pending bill reverses already, named
//                                               with its maker: the row is not reversed yet;
//            MSG_REVERSED_TWICE_IN_BILL           or that an earlier row of this bill reverses
// 31121 deletes the named rows when every one of them is exactly one InvcBills row, else
//   -3112101 "单据已经发生变化，请核实！" (also for a body shorter than its ids).
// 31131 copies the handler, the relation and each row's storage area and goods from the
//   archive of the body's year where the current database lacks them; each copy that
//   fails answers its own status with "提取历史数据失败！": -3113101 the member (and a
//   body shorter than its rows), -3113102 the relation, -3113103 a storage area, -3113104
//   a goods record. Only a closed year has an archive; for the current year every record
//   must already be present.
#include "server/services/bill_making.h"

#include <optional>

#include "platform/clock/clock.h"
#include "server/core/id_allocator.h"
#include "server/services/archive_base_rows.h"
#include "server/services/bill_row_ids.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/reversal_target.h"
#include "server/services/sub_accounts.h"
#include "server/services/tree_records.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using wire::HandlerFailure;
using wire::REQ_BILL_DELETE;
using wire::REQ_BILL_IMPORT_HISTORY;
using wire::REQ_BILL_MAKE;

constexpr std::string_view kNoBillNumber = "今日单据记录数达到系统设定的上限！";
constexpr std::string_view kNoHandler = "经办编号不存在！";
constexpr std::string_view kNoMaker = "制单编号不存在！";
constexpr std::string_view kNoRelation = "业务编号不存在！";
constexpr std::string_view kNoStorageArea = "库区编号不存在！";
constexpr std::string_view kNoGoods = "商品编号不存在！";
constexpr std::string_view kBadReverseId = "冲正单据编号不正确！";

using Head = wire::_BILLMAKE_HEADER;
using Row = wire::_BILLMAKE_ROW;

struct BillHead {
  int opId, makerId, businessType, bsRlId, paymentMode;
  std::string descript, makeTime;
};

// 0, or -3110110 with its words when the verified row is reversed already or its red-ink bill
// waits (this bill's own earlier row included).
int CheckReversal(RequestContext& ctx, const std::string& number, const std::string& reverseId) {
  const int refused = HandlerFailure(REQ_BILL_MAKE, 10);
  if (FindReversalTarget(ctx.db, reverseId).standing == ReversalTarget::kReversed)
    return Refuse(ctx.reply, refused, kReversedBefore);
  const std::optional<PendingReversal> pending = PendingReversalOf(ctx.db, reverseId);
  if (!pending) return 0;
  if (pending->billNumber == number) return Refuse(ctx.reply, refused, MSG_REVERSED_TWICE_IN_BILL);
  std::string text(MSG_REVERSAL_PENDING);
  text.replace(text.find("%1"), 2, pending->billNumber);
  text.replace(text.find("%2"), 2, pending->makerName);
  return Refuse(ctx.reply, refused, text);
}

// Checks the bill's row `index` and stores it; 0 or the failure status (message set).
int StoreRow(RequestContext& ctx, const BillHead& head, const std::string& number, int index, const BodyFields& row) {
  const int subId = row.Int(VELK_FIELD(Row, SubId));
  const int invtId = row.Int(VELK_FIELD(Row, InvtId));
  const std::string reverseId = row.Text(VELK_FIELD(Row, ReverseId));
  if (!IsStorageArea(ctx.db, subId)) return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 6), kNoStorageArea);
  if (!HasRecord(ctx.db, kInvtTree, invtId)) return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 7), kNoGoods);
  if (!reverseId.empty() && !IsStockBillRowId(reverseId))
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 8), kBadReverseId);
  if (!row.MoneyFits(VELK_FIELD(Row, SumofMoney)))
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 9), MSG_MONEY_OUT_OF_RANGE);
  if (!reverseId.empty()) {
    if (const int status = CheckReversal(ctx, number, reverseId); status < 0) return status;
  }
  ctx.db.Exec(
      "insert into InvcBills(BillId,OpId,MakerId,MakeTime,BusinessType,BsRlId,PaymentMode,"
      "Descript,ActionType,SubId,InvtId,Remark,Amount,SumofMoney,ReverseId) "
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
      RowIdOf(number, index), head.opId, head.makerId, head.makeTime, head.businessType, head.bsRlId, head.paymentMode,
      head.descript, row.Int(VELK_FIELD(Row, ActionType)), subId, invtId, row.Text(VELK_FIELD(Row, Remark)),
      row.Int(VELK_FIELD(Row, Amount)), row.Money(VELK_FIELD(Row, SumofMoney)), reverseId);
  return 0;
}

// The head's people and relation; 0 or the failure status (message set).
int CheckHead(RequestContext& ctx, const BillHead& head) {
  if (!HasRecord(ctx.db, kMemberTree, head.opId))
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 3), kNoHandler);
  if (!HasRecord(ctx.db, kMemberTree, head.makerId))
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 4), kNoMaker);
  const bool trade = head.businessType == wire::BT_PURCHASE || head.businessType == wire::BT_SALES;
  if (trade && !HasRecord(ctx.db, kBsRlTree, head.bsRlId))
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 5), kNoRelation);
  return 0;
}

}  // namespace

int HandleBillMake(RequestContext& ctx) {
  const BodyFields body(ctx.body);
  const int n = body.Int(VELK_FIELD(Head, Count));
  if (!body.Holds(sizeof(Head)) || n < 0 || n > wire::kMaxBillRows || !body.HoldsItems(sizeof(Head), sizeof(Row), n))
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 1), MSG_NO_RECORD);
  std::string number;
  if (AllocateId(ctx.db, IDKIND_INVCBILL, number) != 1)
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_MAKE, 2), kNoBillNumber);

  const BillHead head{body.Int(VELK_FIELD(Head, OpId)),
                      ctx.session.memberId,
                      body.Int(VELK_FIELD(Head, BusinessType)),
                      body.Int(VELK_FIELD(Head, BsRlId)),
                      body.Int(VELK_FIELD(Head, PaymentMode)),
                      body.Text(VELK_FIELD(Head, Descript)),
                      clock::FormatDateTime(ctx.now)};
  if (int status = CheckHead(ctx, head); status < 0) return status;
  for (int i = 0; i < n; ++i) {
    const int status = StoreRow(ctx, head, number, i, body.Item(sizeof(Head), sizeof(Row), i));
    if (status < 0) return status;
  }
  return 0;
}

int HandleBillDelete(RequestContext& ctx) {
  std::vector<std::string> ids;
  const int changed = HandlerFailure(REQ_BILL_DELETE, 1);
  if (!ReadRowIds(ctx.body, sizeof(wire::_BILLID_LIST_HEAD), ids)) return Refuse(ctx.reply, changed, MSG_BILL_CHANGED);
  for (const std::string& id : ids) {
    if (!IsBillRowId(id) || !ExactlyOneRow(ctx.db, "select BillId from InvcBills where BillId=?", id))
      return Refuse(ctx.reply, changed, MSG_BILL_CHANGED);
  }
  for (const std::string& id : ids) ctx.db.Exec("delete from InvcBills where BillId=?", id);
  return 0;
}

int HandleBillImportHistory(RequestContext& ctx) {
  using ImportHead = wire::_BILLIMPORT_HEADER;
  using ImportRow = wire::_BILLIMPORT_ROW;
  const BodyFields body(ctx.body);
  const int n = body.Int(VELK_FIELD(ImportHead, Count));
  auto fail = [&](int step) {
    return Refuse(ctx.reply, HandlerFailure(REQ_BILL_IMPORT_HISTORY, step), MSG_HISTORY_COPY_FAILED);
  };
  if (!body.Holds(sizeof(ImportHead)) || n < 0 || !body.HoldsItems(sizeof(ImportHead), sizeof(ImportRow), n))
    return fail(1);
  const std::string year = body.Text(VELK_FIELD(ImportHead, Year));
  store::Database& db = ctx.db;
  if (!CopyArchiveBaseRow(db, ARCHIVE_ROW_MEMBER, 0, body.Int(VELK_FIELD(ImportHead, OpId)), year)) return fail(1);
  if (!CopyArchiveBaseRow(db, ARCHIVE_ROW_BSRL, 0, body.Int(VELK_FIELD(ImportHead, BsRlId)), year)) return fail(2);
  for (int i = 0; i < n; ++i) {
    const BodyFields row = body.Item(sizeof(ImportHead), sizeof(ImportRow), i);
    if (!CopyArchiveBaseRow(db, ARCHIVE_ROW_SUBACCOUNT, wire::LEDGER_STOCK, row.Int(VELK_FIELD(ImportRow, SubId)),
                            year))
      return fail(3);
    if (!CopyArchiveBaseRow(db, ARCHIVE_ROW_INVT, 0, row.Int(VELK_FIELD(ImportRow, InvtId)), year)) return fail(4);
  }
  return 0;
}

std::vector<std::string> BillImportArchives(const text::FieldReader& body) {
  const wire::FieldRef year = VELK_FIELD(wire::_BILLIMPORT_HEADER, Year);
  return {body.Raw(year.offset, year.width)};
}

}  // namespace velk::server
