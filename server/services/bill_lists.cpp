// Lists of bills not yet verified (InvcBills); records in wire/bill_records.h, the joined
// row query in bill_queries.h. Read-only.
//
// The business-type class: type 1 also lists 7 and type 2 also lists 8 (7 mod 6 = 1, 8 mod
// 6 = 2); every other type is listed alone. Maker 0 and storage area 0 mean all. The 21
// numbers 31141 to 31161 share one handler, which reads only the body.
//
// 31182 answers the named rows in row-id order, each once; an id that names no row (or is
// no bill row id at all) is simply absent. Fewer than one id: -3118201 "记录数为空！", also
// for a body shorter than the ids it announces.
#include "server/services/bill_lists.h"

#include <set>

#include "platform/store/record_reader.h"
#include "server/services/bill_queries.h"
#include "server/services/bill_row_ids.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "wire/bill_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

constexpr std::string_view kNoIds = "记录数为空！";

// ?1 maker (0: all), ?2 type, ?3 storage area (0: all).
constexpr std::string_view kListCondition =
    "(?1=0 or b.MakerId=?1)"
    " and (case when ?2 in (1,2) then b.BusinessType%6=?2 else b.BusinessType=?2 end)"
    " and (?3=0 or b.SubId=?3)";

// ?1 type, ?2 storage area (0: all).
constexpr std::string_view kPendingCount =
    "select count(*) from InvcBills where"
    " (case when ?1 in (1,2) then (BusinessType=?1 or BusinessType=?1+6) else BusinessType=?1 end)"
    " and (?2=0 or SubId=?2)";

}  // namespace

int HandleBillList(RequestContext& ctx) {
  using Q = wire::_BILLLIST_QUERY;
  const BodyFields body(ctx.body);
  store::CRecordReader rs;
  rs.Open(ctx.db, BillRowQuery(kListCondition), body.Int(VELK_FIELD(Q, MakerId)), body.Int(VELK_FIELD(Q, BusinessType)),
          body.Int(VELK_FIELD(Q, SubId)));
  return AppendBillListRows(rs, ctx.reply);
}

int HandleBillPendingList(RequestContext& ctx) {
  using Q = wire::_BILLPENDING_QUERY;
  const BodyFields body(ctx.body);
  store::Statement count = ctx.db.Prepare(kPendingCount);
  count.BindAll(body.Int(VELK_FIELD(Q, BusinessType)), body.Int(VELK_FIELD(Q, SubId)));
  text::FieldWriter answer = ctx.reply.AddRecord(sizeof(wire::_BILLPENDING_ANSWER));
  PutInt(answer, VELK_FIELD(wire::_BILLPENDING_ANSWER, Count), count.Step() ? count.Int(0) : 0);
  return 1;
}

int HandleBillDetail(RequestContext& ctx) {
  std::vector<std::string> ids;
  if (!ReadRowIds(ctx.body, sizeof(wire::_BILLID_LIST_HEAD), ids) || ids.empty())
    return Refuse(ctx.reply, wire::HandlerFailure(wire::REQ_BILL_DETAIL, 1), kNoIds);
  // Each id once, in ascending order: the order of the rows in the answer.
  const std::set<std::string> wanted(ids.begin(), ids.end());
  const std::string query = BillRowQuery("b.BillId=?1");
  int count = 0;
  store::CRecordReader rs;
  for (const std::string& id : wanted) {
    if (!IsBillRowId(id)) continue;
    rs.Open(ctx.db, query, id);
    count += AppendBillListRows(rs, ctx.reply);
  }
  return count;
}

}  // namespace velk::server
