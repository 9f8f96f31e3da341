// Verified stock bill lists; records in wire/bill_records.h, the joined row query in
// bill_queries.h. Read-only. Both work on the database the request's year selected, so a
// closed year can be browsed.
//
// 32141 to 32164 (one handler; only the body counts): rows verified between the from date
// 00:00:00 and the to date 23:59:59, of a type (0: all; 1 also lists 7, 2 also lists 8), a
// storage area (0: all) and a maker (0: all), in pages of 200 in row-id order. Type and
// maker are read as numbers. The pages follow the count of InvtBills rows without the joins,
// so a row whose storage area has gone still counts; a wanted page below 1 is
// served as page 1, one beyond the last as the last. The page is the last rows-on-page rows
// of the first page * 200 rows of the joined query, as the pages were always cut. Answer:
// page served and page count (24 bytes), then the rows; nothing with status 0 when no row
// matches. A date that is not a real "YYYY-MM-DD" date answers -(request number * 100 + 1)
// "日期格式不正确！".
//
// 32181: the rows of a type waiting in AccInvtBills (1 with 7, 2 with 8), in row-id order,
// as 708-byte records without the reversal fields.
#include "server/services/stock_bill_lists.h"

#include "platform/store/record_reader.h"
#include "server/services/bill_queries.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/query_periods.h"
#include "wire/bill_records.h"
#include "wire/status.h"

namespace velk::server {
namespace {

constexpr int kPageRows = wire::kStockBillPageRows;

// ?1 type (0: all), ?2 storage area (0: all), ?3 maker (0: all), ?4 and ?5 the first and
// last moment of the range.
constexpr std::string_view kListCondition =
    "(case when ?1 in (1,2) then b.BusinessType%6=?1 when ?1=0 then 1 else b.BusinessType=?1 end)"
    " and (?2=0 or b.SubId=?2) and (?3=0 or b.MakerId=?3)"
    " and b.VerifyTime between ?4 and ?5";

std::string CountQuery() { return "select count(*) from InvtBills b where " + std::string(kListCondition); }

// The page: the last ?7 rows of the first ?6 rows in row-id order, again in row-id order.
std::string PageQuery() {
  return "select * from (select * from (" + VerifiedRowQuery("InvtBills", kListCondition) +
         " order by b.BillId limit ?6) order by BillId desc limit ?7) order by BillId";
}

struct Page {
  int served = 0, pages = 0, rows = 0;
};

Page PageOf(long long count, int wanted) {
  Page p;
  p.pages = static_cast<int>(count / kPageRows + (count % kPageRows ? 1 : 0));
  p.served = wanted < 1 ? 1 : wanted > p.pages ? p.pages : wanted;
  p.rows = p.served < p.pages ? kPageRows : static_cast<int>(count - kPageRows * (p.pages - 1LL));
  return p;
}

}  // namespace

int HandleStockBillList(RequestContext& ctx) {
  using Q = wire::_STOCKBILLLIST_QUERY;
  const BodyFields body(ctx.body);
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(Q, FromDate), VELK_FIELD(Q, ToDate));
  if (int status = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 1)); status < 0) return status;
  const int type = body.Int(VELK_FIELD(Q, BusinessType));
  const int area = body.Int(VELK_FIELD(Q, SubId));
  const int maker = body.Int(VELK_FIELD(Q, MakerId));
  const std::string first = period.from + " 00:00:00", last = period.to + " 23:59:59";

  store::Statement count = ctx.db.Prepare(CountQuery());
  count.BindAll(type, area, maker, first, last);
  const long long total = count.Step() ? count.Int(0) : 0;
  count.Reset();
  if (total < 1) return 0;

  const Page page = PageOf(total, body.Int(VELK_FIELD(Q, Page)));
  store::CRecordReader rs;
  rs.Open(ctx.db, PageQuery(), type, area, maker, first, last, static_cast<long long>(page.served) * kPageRows,
          page.rows);
  if (rs.RecordCount() == 0) return 0;
  using Prefix = wire::_STOCKBILLLIST_PREFIX;
  text::FieldWriter prefix = ctx.reply.AddRecord(sizeof(Prefix));
  PutInt(prefix, VELK_FIELD(Prefix, Page), page.served);
  PutInt(prefix, VELK_FIELD(Prefix, Pages), page.pages);
  return AppendStockBillRows(rs, ctx.reply, Reversal::kWith);
}

int HandleStockBillDetail(RequestContext& ctx) {
  const BodyFields body(ctx.body);
  store::CRecordReader rs;
  rs.Open(ctx.db,
          VerifiedRowQuery("AccInvtBills",
                           "(case when ?1 in (1,2) then (b.BusinessType=?1 or b.BusinessType=?1+6)"
                           " else b.BusinessType=?1 end)") +
              " order by b.BillId",
          body.Int(VELK_FIELD(wire::_STOCKBILLDETAIL_QUERY, BusinessType)));
  return AppendStockBillRows(rs, ctx.reply, Reversal::kWithout);
}

}  // namespace velk::server
