// Requests 50586, 50588, 50589 and 50594; the contract is in receivable_items.h.
#include "server/services/receivable_items.h"

#include <algorithm>
#include <string>

#include "platform/clock/clock.h"
#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/core/schema.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/record_layout.h"
#include "wire/receivable_records.h"
#include "wire/requests.h"

namespace velk::server {
namespace {

using wire::_RECEIVABLE_ROW;

// The items with their names, followed by a condition. Only a record (Style 32 or more)
// lends its name: an id of 0, or one whose record is gone or is a directory, reads as an
// empty name, and the item is answered all the same.
constexpr std::string_view kItemsHead =
    "select r.CountDate as CountDate,r.RecvItemId as RecvItemId,"
    "r.BsRelationId as BsRelationId,ifnull(B.BsRelationName,'') as BsRelationName,"
    "r.MemberId as MemberId,ifnull(M.MemberName,'') as MemberName,"
    "r.InventoryId as InventoryId,ifnull(I.InventoryName,'') as InventoryName,"
    "ifnull(I.Model,'') as Model,ifnull(I.Unit,'') as Unit,r.Descript as Descript,"
    "r.Style as Style,r.Amount as Amount,r.SumofMoney as SumofMoney "
    "from Receivables r "
    "left join Members M on r.MemberId<>0 and M.MemberId=r.MemberId and M.Style>=32 "
    "left join BsRelations B on r.BsRelationId<>0 and B.BsRelationId=r.BsRelationId "
    "and B.Style>=32 "
    "left join Inventories I on r.InventoryId<>0 and I.InventoryId=r.InventoryId "
    "and I.Style>=32 "
    "where ";

// Each column name matches an alias of kItemsHead, which is how WriteRecord finds the value for
// each wire field; SumofMoney is the one money cell, so it is written "%-.2f".
const RecordField kItemFields[] = {
    VELK_RECORD_FIELD(_RECEIVABLE_ROW, CountDate, kText),   VELK_RECORD_FIELD(_RECEIVABLE_ROW, RecvItemId, kText),
    VELK_RECORD_FIELD(_RECEIVABLE_ROW, BsRelationId, kInt), VELK_RECORD_FIELD(_RECEIVABLE_ROW, BsRelationName, kText),
    VELK_RECORD_FIELD(_RECEIVABLE_ROW, MemberId, kInt),     VELK_RECORD_FIELD(_RECEIVABLE_ROW, MemberName, kText),
    VELK_RECORD_FIELD(_RECEIVABLE_ROW, InventoryId, kInt),  VELK_RECORD_FIELD(_RECEIVABLE_ROW, InventoryName, kText),
    VELK_RECORD_FIELD(_RECEIVABLE_ROW, Model, kText),       VELK_RECORD_FIELD(_RECEIVABLE_ROW, Unit, kText),
    VELK_RECORD_FIELD(_RECEIVABLE_ROW, Descript, kText),    VELK_RECORD_FIELD(_RECEIVABLE_ROW, Style, kInt),
    VELK_RECORD_FIELD(_RECEIVABLE_ROW, Amount, kInt),       VELK_RECORD_FIELD(_RECEIVABLE_ROW, SumofMoney, kMoney),
};

// The tail completes the where clause of kItemsHead and the arguments bind to the placeholders in
// that tail, in order; every row becomes one record, and the value AnswerRows returns is the
// status.
template <class... A>
int AnswerItems(RequestContext& ctx, std::string_view tail, A&&... args) {
  store::CRecordReader rs;
  rs.Open(ctx.db, std::string(kItemsHead) + std::string(tail), std::forward<A>(args)...);
  return AnswerRows<_RECEIVABLE_ROW>(
      rs, ctx.reply, [](text::FieldWriter& row, const store::CRecordReader& r) { WriteRecord(r, row, kItemFields); });
}

// Every request here except 50594 names its relation or member through the Id field of the same
// body layout.
int BodyId(const RequestContext& ctx) { return BodyFields(ctx.body).Int(VELK_FIELD(wire::_RECEIVABLE_ID_BODY, Id)); }

// Keeps the date arithmetic inside the calendar whatever the body says.
constexpr int kMaxDays = 3650000;

// The server's system date minus the days, or "" when SystemPara holds no date.
std::string CutOffDate(store::Database& db, int days) {
  // Only the first row of SystemPara is read; without any row there is no cut-off.
  store::Statement s = db.Prepare("select CurrentSystemTime from SystemPara limit 1");
  if (!s.Step()) return "";
  clock::DateTime today;
  // Only the first ten characters are parsed as the date, so a time part after it does not matter.
  if (!clock::ParseDate(s.Text(0).substr(0, 10), today)) return "";
  // The clamp keeps the body's day count within kMaxDays either way; a negative count moves the
  // cut-off after the system date, so 30 gives thirty days before it and -5 five days after.
  return clock::FormatDate(clock::AddDays(today, -std::clamp(days, -kMaxDays, kMaxDays)));
}

}  // namespace

int HandleReceivableItems(RequestContext& ctx) {
  const int id = BodyId(ctx);
  // The same id goes into KeyEquals, which builds the condition, and into the bound arguments.
  return AnswerItems(ctx, KeyEquals("r.BsRelationId", id) + " order by r.CountDate,r.RecvItemId", id);
}

int HandleMemberReceivableItems(RequestContext& ctx) {
  const int id = BodyId(ctx);
  return AnswerItems(ctx, KeyEquals("r.MemberId", id) + " order by r.CountDate,r.RecvItemId", id);
}

int HandleMemberReceivableSum(RequestContext& ctx) {
  const int id = BodyId(ctx);
  // Each item is rounded to cents before the sum, so the total is an exact integer count of cents
  // rather than a sum of doubles.
  store::Statement s = ctx.db.Prepare("select sum(cast(round(SumofMoney*100) as integer)) from Receivables where " +
                                      KeyEquals("MemberId", id));
  s.BindAll(id);
  const long long cents = s.Step() ? s.Int(0) : 0;
  using A = wire::_RECEIVABLE_SUM_ANSWER;
  // The cents go back to money only here, into the single field of the one answer record; the
  // status is 1 whatever the sum.
  ctx.reply.Records(1, sizeof(A)).Money(0, sizeof(A::Sum), text::FromCents(cents));
  return 1;
}

int HandleOverdueReceivables(RequestContext& ctx) {
  using B = wire::_OVERDUE_RECEIVABLES_BODY;
  const BodyFields body(ctx.body);
  const std::string cutOff = CutOffDate(ctx.db, body.Int(VELK_FIELD(B, Days)));
  // Without a system date nothing is answered and the status is 0.
  if (cutOff.empty()) return 0;
  // The minimum is turned into cents so that it is compared as an integer with each item's rounded
  // cents.
  const double minimum = ctx.body.Double(offsetof(B, MinMoney), sizeof(B::MinMoney));
  // The cut-off is a "YYYY-MM-DD" text, so the less-than on CountDate compares dates; items of a
  // relation with no name sort under the empty name first.
  return AnswerItems(ctx,
                     "r.CountDate<? and cast(round(r.SumofMoney*100) as integer)>=? "
                     "order by ifnull(B.BsRelationName,'') collate GBK,r.CountDate,r.RecvItemId",
                     cutOff, static_cast<long long>(text::ToCents(minimum)));
}

void RegisterReceivableItemHandlers(HandlerTable& table) {
  table.Add(wire::REQ_RECEIVABLE_ITEMS, HandleReceivableItems);
  table.Add(wire::REQ_MEMBER_RECEIVABLE_SUM, HandleMemberReceivableSum);
  table.Add(wire::REQ_MEMBER_RECEIVABLE_ITEMS, HandleMemberReceivableItems);
  table.Add(wire::REQ_OVERDUE_RECEIVABLES, HandleOverdueReceivables);
}

}  // namespace velk::server
