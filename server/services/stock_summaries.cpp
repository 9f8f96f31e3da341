// Stock and consignment summaries over a date range [from, to], for one storage area or
// all of them (area 0). Records in wire/bill_records.h.
//
// The goods (and, for the consignment summaries, the relations) to report are the one
// record when its Style is 32 or more, else every leaf below the directory (for relations,
// Style 2 names a member in charge: every relation in that member's charge), chosen inside
// the summary's statement (tree_records.h ChosenSql).
//
// A key is one sheet key: (area, goods) of InvtSheet, (relation, area, goods) of
// ConsignSheet. Per key:
//   moved in the range   opening of its earliest row in the range, the movements summed
//                        over its rows in the range, closing of its latest row in the range
//   not moved            its latest row before the range, when that closing still holds
//                        goods (InvtSheet and goods held: above 0; goods at consignees:
//                        below 0): opening = closing = that balance, no movements; a key
//                        sold out before the range reports nothing
// 32183 gives every marked goods record, in order of name, model and unit, with the sums
// over all its keys (areas that moved and areas that only hold goods alike); a goods record
// without figures gives zeros.
// 32184 and 32185 give, per marked (relation, goods) pair, one row of the keys that moved
// in the range on that side of the sheet, and one row of the keys that only carry a balance
// (a pair that moved in one area and holds goods in another appears twice); ordered by
// relation name, goods name, model and unit, identical rows once. 32185 reports the
// consignees' opening and closing as positive quantities.
//
// Failures:
//   -(number * 100 + 1) "起始日期不能晚于截止日期！"  from date after the to date
//   -(number * 100 + 2) "日期格式不正确！"            a date that is not a real YYYY-MM-DD
#include "server/services/stock_summaries.h"

#include <string>

#include "platform/store/record_reader.h"
#include "server/services/body_fields.h"
#include "server/services/query_periods.h"
#include "server/services/record_layout.h"
#include "server/services/statement_text.h"
#include "server/services/tree_records.h"
#include "wire/bill_records.h"
#include "wire/codes.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

// ?1 from date, ?2 to date, ?3 storage area (0: all), {goods} the chosen goods by ?4.
constexpr std::string_view kStockSummary =
    "with R as (select * from InvtSheet where TakeDate between ?1 and ?2 and (?3<=0 or SubId=?3)),"
    " K as (select SubId,InventoryId,min(TakeDate) as First,max(TakeDate) as Last from R"
    " group by SubId,InventoryId),"
    " Moved as (select R.InventoryId as InventoryId,"
    " sum(case when R.TakeDate=K.First then R.Opening else 0 end) as SOpen,"
    " sum(R.Purchasing) as SPurchase,sum(R.Selling) as SSell,sum(R.Merging) as SMerge,"
    " sum(R.Spliting) as SSplit,sum(R.Gain) as SGain,sum(R.Lost) as SLost,"
    " sum(R.ConsignmentOut) as SConsignmentOut,sum(R.ConsignmentIn) as SConsignmentIn,"
    " sum(R.AllocIn) as SAllocIn,sum(R.AllocOut) as SAllocOut,"
    " sum(case when R.TakeDate=K.Last then R.Closing else 0 end) as SClose"
    " from R join K on R.SubId=K.SubId and R.InventoryId=K.InventoryId group by R.InventoryId),"
    " B as (select SubId,InventoryId,max(TakeDate) as Last from InvtSheet"
    " where TakeDate<?1 and (?3<=0 or SubId=?3) group by SubId,InventoryId),"
    " Carried as (select x.InventoryId as InventoryId,sum(x.Closing) as Held from B"
    " join InvtSheet x on x.SubId=B.SubId and x.InventoryId=B.InventoryId and x.TakeDate=B.Last"
    " where x.Closing>0 and not exists"
    " (select 1 from K where K.SubId=B.SubId and K.InventoryId=B.InventoryId)"
    " group by x.InventoryId)"
    " select i.InventoryId as InventoryId,i.InventoryName as InventoryName,i.Model as Model,"
    " i.Unit as Unit,ifnull(m.SOpen,0)+ifnull(c.Held,0) as SOpen,"
    " ifnull(m.SPurchase,0) as SPurchase,ifnull(m.SSell,0) as SSell,ifnull(m.SMerge,0) as SMerge,"
    " ifnull(m.SSplit,0) as SSplit,ifnull(m.SGain,0) as SGain,ifnull(m.SLost,0) as SLost,"
    " ifnull(m.SConsignmentOut,0) as SConsignmentOut,"
    " ifnull(m.SConsignmentIn,0) as SConsignmentIn,ifnull(m.SAllocIn,0) as SAllocIn,"
    " ifnull(m.SAllocOut,0) as SAllocOut,ifnull(m.SClose,0)+ifnull(c.Held,0) as SClose"
    " from Inventories i left join Moved m on m.InventoryId=i.InventoryId"
    " left join Carried c on c.InventoryId=i.InventoryId"
    " where i.InventoryId in ({goods}) order by i.InventoryName,i.Model,i.Unit";

// The same for one side of ConsignSheet; {open} etc. name the side's columns, {abs} turns
// a negative balance into a positive quantity. ?1 from, ?2 to, ?3 storage area; {relations}
// the chosen relations by ?4, {goods} the chosen goods by ?5.
constexpr std::string_view kConsignSummary =
    "with R as (select * from ConsignSheet where TakeDate between ?1 and ?2"
    " and (?3<=0 or SubId=?3)),"
    " K as (select BsRelationId,SubId,InventoryId,min(TakeDate) as First,max(TakeDate) as Last"
    " from R group by BsRelationId,SubId,InventoryId),"
    " Moved as (select R.BsRelationId as BsRelationId,R.InventoryId as InventoryId,"
    " {abs}(sum(case when R.TakeDate=K.First then R.{open} else 0 end)) as SOpen,"
    " sum(R.{debit}) as SDebit,sum(R.{credit}) as SCredit,"
    " {abs}(sum(case when R.TakeDate=K.Last then R.{close} else 0 end)) as SClose"
    " from R join K on R.BsRelationId=K.BsRelationId and R.SubId=K.SubId"
    " and R.InventoryId=K.InventoryId group by R.BsRelationId,R.InventoryId"
    " having max({moved})),"
    " B as (select BsRelationId,SubId,InventoryId,max(TakeDate) as Last from ConsignSheet"
    " where TakeDate<?1 and (?3<=0 or SubId=?3) group by BsRelationId,SubId,InventoryId),"
    " Carried as (select x.BsRelationId as BsRelationId,x.InventoryId as InventoryId,"
    " {abs}(sum(x.{close})) as SOpen,0 as SDebit,0 as SCredit,{abs}(sum(x.{close})) as SClose"
    " from B join ConsignSheet x on x.BsRelationId=B.BsRelationId and x.SubId=B.SubId"
    " and x.InventoryId=B.InventoryId and x.TakeDate=B.Last"
    " where {holding} and not exists (select 1 from K where K.BsRelationId=B.BsRelationId"
    " and K.SubId=B.SubId and K.InventoryId=B.InventoryId)"
    " group by x.BsRelationId,x.InventoryId),"
    " F as (select * from Moved union select * from Carried)"
    " select r.BsRelationId as BsRelationId,r.BsRelationName as BsRelationName,"
    " i.InventoryId as InventoryId,i.InventoryName as InventoryName,i.Model as Model,"
    " i.Unit as Unit,F.SOpen as SOpen,F.SDebit as SDebit,F.SCredit as SCredit,F.SClose as SClose"
    " from F join BsRelations r on r.BsRelationId=F.BsRelationId"
    " join Inventories i on i.InventoryId=F.InventoryId where r.BsRelationId in ({relations})"
    " and i.InventoryId in ({goods})"
    " order by r.BsRelationName,i.InventoryName,i.Model,i.Unit";

// One side of the consignment sheet.
struct ConsignSide {
  std::string_view open, debit, credit, close;
  std::string_view moved;    // a row that shows business on this side
  std::string_view holding;  // a closing that still holds goods
  std::string_view abs;
};

constexpr ConsignSide kHeldForConsignors = {
    "OpenIn",      "DebitIn", "CreditIn", "CloseIn", "R.OpenIn>0 or R.DebitIn>0 or R.CreditIn>0 or R.CloseIn>0",
    "x.CloseIn>0", ""};
constexpr ConsignSide kAtConsignees = {
    "OpenOut",      "DebitOut", "CreditOut", "CloseOut", "R.OpenOut<0 or R.DebitOut>0 or R.CreditOut>0 or R.CloseOut<0",
    "x.CloseOut<0", "abs"};

// The relations of the body by ?4: a member in charge chooses every relation in its charge.
std::string ChosenRelationsSql(int style) {
  if (style == wire::STYLE_CHARGE_PERSON) return "select BsRelationId from BsRelations where ChargeId=?4";
  return ChosenSql(kBsRlTree, style, 4);
}

std::string ConsignSummarySql(const ConsignSide& side, int relationStyle, int goodsStyle) {
  return Filled(kConsignSummary, {{"{relations}", ChosenRelationsSql(relationStyle)},
                                  {"{goods}", ChosenSql(kInvtTree, goodsStyle, 5)},
                                  {"{open}", side.open},
                                  {"{debit}", side.debit},
                                  {"{credit}", side.credit},
                                  {"{close}", side.close},
                                  {"{moved}", side.moved},
                                  {"{holding}", side.holding},
                                  {"{abs}", side.abs}});
}

using StockItem = wire::_STOCKSUMMARY_ITEM;
constexpr RecordField kStockItemFields[] = {
    VELK_RECORD_FIELD(StockItem, InventoryId, kInt),    VELK_RECORD_FIELD(StockItem, InventoryName, kText),
    VELK_RECORD_FIELD(StockItem, Model, kText),         VELK_RECORD_FIELD(StockItem, Unit, kText),
    VELK_RECORD_FIELD(StockItem, SOpen, kInt),          VELK_RECORD_FIELD(StockItem, SPurchase, kInt),
    VELK_RECORD_FIELD(StockItem, SSell, kInt),          VELK_RECORD_FIELD(StockItem, SMerge, kInt),
    VELK_RECORD_FIELD(StockItem, SSplit, kInt),         VELK_RECORD_FIELD(StockItem, SGain, kInt),
    VELK_RECORD_FIELD(StockItem, SLost, kInt),          VELK_RECORD_FIELD(StockItem, SConsignmentOut, kInt),
    VELK_RECORD_FIELD(StockItem, SConsignmentIn, kInt), VELK_RECORD_FIELD(StockItem, SAllocIn, kInt),
    VELK_RECORD_FIELD(StockItem, SAllocOut, kInt),      VELK_RECORD_FIELD(StockItem, SClose, kInt),
};

using ConsignItem = wire::_CONSIGNSUMMARY_ITEM;
constexpr RecordField kConsignItemFields[] = {
    VELK_RECORD_FIELD(ConsignItem, BsRelationId, kInt), VELK_RECORD_FIELD(ConsignItem, BsRelationName, kText),
    VELK_RECORD_FIELD(ConsignItem, InventoryId, kInt),  VELK_RECORD_FIELD(ConsignItem, InventoryName, kText),
    VELK_RECORD_FIELD(ConsignItem, Model, kText),       VELK_RECORD_FIELD(ConsignItem, Unit, kText),
    VELK_RECORD_FIELD(ConsignItem, SOpen, kInt),        VELK_RECORD_FIELD(ConsignItem, SDebit, kInt),
    VELK_RECORD_FIELD(ConsignItem, SCredit, kInt),      VELK_RECORD_FIELD(ConsignItem, SClose, kInt),
};

// The period of the body; 0 or the failure status (message set).
int ReadPeriod(RequestContext& ctx, wire::FieldRef fromField, wire::FieldRef toField, QueryPeriod& period) {
  period = PeriodFields(ctx.body, fromField, toField);
  return CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 2), wire::HandlerFailure(ctx.requestNo, 1));
}

int ConsignSummary(RequestContext& ctx, const ConsignSide& side) {
  using Q = wire::_CONSIGNSUMMARY_QUERY;
  const BodyFields body(ctx.body);
  QueryPeriod period;
  if (int status = ReadPeriod(ctx, VELK_FIELD(Q, FromDate), VELK_FIELD(Q, ToDate), period); status < 0) return status;
  store::CRecordReader rs;
  rs.Open(ctx.db, ConsignSummarySql(side, body.Int(VELK_FIELD(Q, BsRlStyle)), body.Int(VELK_FIELD(Q, InvtStyle))),
          period.from, period.to, body.Int(VELK_FIELD(Q, SubId)), body.Int(VELK_FIELD(Q, BsRelationId)),
          body.Int(VELK_FIELD(Q, InventoryId)));
  return AppendRecords(rs, ctx.reply, sizeof(ConsignItem), kConsignItemFields);
}

}  // namespace

int HandleStockSummary(RequestContext& ctx) {
  using Q = wire::_STOCKSUMMARY_QUERY;
  const BodyFields body(ctx.body);
  QueryPeriod period;
  if (int status = ReadPeriod(ctx, VELK_FIELD(Q, FromDate), VELK_FIELD(Q, ToDate), period); status < 0) return status;
  store::CRecordReader rs;
  rs.Open(ctx.db, Filled(kStockSummary, {{"{goods}", ChosenSql(kInvtTree, body.Int(VELK_FIELD(Q, InvtStyle)), 4)}}),
          period.from, period.to, body.Int(VELK_FIELD(Q, SubId)), body.Int(VELK_FIELD(Q, InventoryId)));
  return AppendRecords(rs, ctx.reply, sizeof(StockItem), kStockItemFields);
}

int HandleConsignInSummary(RequestContext& ctx) { return ConsignSummary(ctx, kHeldForConsignors); }

int HandleConsignOutSummary(RequestContext& ctx) { return ConsignSummary(ctx, kAtConsignees); }

}  // namespace velk::server
