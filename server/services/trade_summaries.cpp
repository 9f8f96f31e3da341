// Requests 50543 to 50549; the contract is in trade_summaries.h. The statements are
// templates in which $P stands for the year's table prefix and $KEY for the match of the
// body's id against its column (Expand); both are filled only from this file's own texts and the
// validated prefix. Parameters: ?1 the id, ?2 the from date, ?3 the to date.
#include "server/services/trade_summaries.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/store/record_reader.h"
#include "server/core/schema.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/handler_helpers.h"
#include "server/services/query_periods.h"
#include "server/services/record_layout.h"
#include "server/services/statement_text.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/trade_summary_records.h"

namespace velk::server {
namespace {

using wire::_CUSTOMER_SALES_ROW;
using wire::_GOODS_PURCHASE_ROW;
using wire::_GOODS_SALES_ROW;

// Money summed in whole cents, given back as the double nearest to them.
#define CENTS_SUM(column) "sum(cast(round(" column "*100) as integer))/100.0"
#define CENTS(column) "cast(round(" column "*100) as integer)/100.0"

constexpr std::string_view kSalesFilter =
    "LedgerId=6001 and SubId=10000002 and ActionType=2 and $KEY and AccDate between ?2 and ?3";
constexpr std::string_view kCostFilter =
    "LedgerId=6401 and SubId=10000002 and ActionType=1 and $KEY and AccDate between ?2 and ?3";
constexpr std::string_view kPurchaseFilter = "LedgerId=1405 and ActionType=1 and $KEY and AccDate between ?2 and ?3";

// The goods lend their names to the lines that name them, and only names: a line whose
// goods are gone or have become a directory is summed all the same (the lines without goods,
// id 0, are no goods trade and stay out).
constexpr std::string_view kGoodsColumns =
    "select V.InventoryId as InventoryId,ifnull(I.InventoryName,'') as InventoryName,ifnull(I.Model,'') as Model,"
    "ifnull(I.Unit,'') as Unit,V.SAmount as SAmount,V.SSumofMoney as SSumofMoney";
constexpr std::string_view kGoodsNames =
    " left join $PInventories I on I.InventoryId=V.InventoryId where V.InventoryId<>0";
constexpr std::string_view kGoodsOrder =
    " order by I.InventoryName collate GBK,I.Model collate GBK,I.Unit collate GBK,"
    "V.SSumofMoney/V.SAmount";

// Sums per goods of the lines the filter takes: InventoryId, SAmount, SSumofMoney.
std::string GoodsSums(std::string_view filter) {
  return Joined({"(select InventoryId,sum(Amount) as SAmount,", CENTS_SUM("SumofMoney"),
                 " as SSumofMoney from $PVouchers where ", filter, " group by InventoryId)"});
}
// The lines the filter takes: VoucherId, TabId, LineId, InventoryId, SAmount, SSumofMoney.
std::string GoodsLines(std::string_view filter) {
  return Joined({"(select VoucherId,TabId,LineId,InventoryId,Amount as SAmount,", CENTS("SumofMoney"),
                 " as SSumofMoney from $PVouchers where ", filter, ")"});
}

std::string SalesByGoodsSql() {
  return Joined({kGoodsColumns, ",C.CSumofMoney as CSumofMoney from ", GoodsSums(kSalesFilter), " V join ",
                 "(select InventoryId,", CENTS_SUM("SumofMoney"), " as CSumofMoney from $PVouchers where ", kCostFilter,
                 " group by InventoryId) C on C.InventoryId=V.InventoryId", kGoodsNames, " and V.SAmount<>0",
                 kGoodsOrder});
}

std::string SalesLinesSql() {
  return Joined(
      {kGoodsColumns, ",C.CSumofMoney as CSumofMoney from ", GoodsLines(kSalesFilter), " V join ",
       "(select VoucherId,InventoryId,TabId,LineId,", CENTS("SumofMoney"), " as CSumofMoney from $PVouchers where ",
       kCostFilter, ") C on C.VoucherId=V.VoucherId and C.InventoryId=V.InventoryId", kGoodsNames,
       " and (V.SAmount<>0 or V.SSumofMoney<>0)", kGoodsOrder, ",V.VoucherId,V.TabId,V.LineId,C.TabId,C.LineId"});
}

std::string PurchasesByGoodsSql() {
  return Joined(
      {kGoodsColumns, " from ", GoodsSums(kPurchaseFilter), " V", kGoodsNames, " and V.SAmount<>0", kGoodsOrder});
}

std::string PurchaseLinesSql() {
  return Joined({kGoodsColumns, " from ", GoodsLines(kPurchaseFilter), " V", kGoodsNames,
                 " and (V.SAmount<>0 or V.SSumofMoney<>0)", kGoodsOrder, ",V.VoucherId,V.TabId,V.LineId"});
}

// Per relation, named as the goods are (a line without a relation, id 0, stays out).
std::string CustomerSummarySql() {
  return Joined(
      {"select V.BsRelationId as BsRelationId,ifnull(B.BsRelationName,'') as BsRelationName,"
       "V.SSumofMoney as SSumofMoney,C.CSumofMoney as CSumofMoney from (select BsRelationId,",
       CENTS_SUM("SumofMoney"), " as SSumofMoney from $PVouchers where ", kSalesFilter,
       " group by BsRelationId) V join (select BsRelationId,", CENTS_SUM("SumofMoney"),
       " as CSumofMoney from $PVouchers where ", kCostFilter,
       " group by BsRelationId) C on C.BsRelationId=V.BsRelationId"
       " left join $PBsRelations B on B.BsRelationId=V.BsRelationId where V.BsRelationId<>0"
       " order by B.BsRelationName collate GBK,V.BsRelationId"});
}

#undef CENTS_SUM
#undef CENTS

// $KEY: the id column matches ?1 and, for an id that names a record, is not 0, so that the
// lines are sought by the column's index, which holds only the lines that name one
// (server/core/schema.h); an id of 0 asks for the lines without one.
std::string Expand(std::string sql, std::string_view prefix, std::string_view idColumn, int id) {
  const std::string key = KeyEquals(idColumn, id, "?1");
  for (auto [token, value] :
       {std::pair{std::string_view("$P"), prefix}, std::pair{std::string_view("$KEY"), std::string_view(key)}}) {
    for (std::size_t at = sql.find(token); at != std::string::npos; at = sql.find(token, at + value.size()))
      sql.replace(at, token.size(), value);
  }
  return sql;
}

const RecordField kGoodsFields[] = {
    VELK_RECORD_FIELD(_GOODS_PURCHASE_ROW, InventoryId, kInt),
    VELK_RECORD_FIELD(_GOODS_PURCHASE_ROW, InventoryName, kText),
    VELK_RECORD_FIELD(_GOODS_PURCHASE_ROW, Model, kText),
    VELK_RECORD_FIELD(_GOODS_PURCHASE_ROW, Unit, kText),
    VELK_RECORD_FIELD(_GOODS_PURCHASE_ROW, SAmount, kInt),
    VELK_RECORD_FIELD(_GOODS_PURCHASE_ROW, SSumofMoney, kMoney),
};

const RecordField kCustomerFields[] = {
    VELK_RECORD_FIELD(_CUSTOMER_SALES_ROW, BsRelationId, kInt),
    VELK_RECORD_FIELD(_CUSTOMER_SALES_ROW, BsRelationName, kText),
    VELK_RECORD_FIELD(_CUSTOMER_SALES_ROW, SSumofMoney, kMoney),
    VELK_RECORD_FIELD(_CUSTOMER_SALES_ROW, CSumofMoney, kMoney),
};

void FillPurchase(text::FieldWriter& row, const store::CRecordReader& rs) { WriteRecord(rs, row, kGoodsFields); }

void FillSale(text::FieldWriter& row, const store::CRecordReader& rs) {
  WriteRecord(rs, row.Sub(0, sizeof(_GOODS_PURCHASE_ROW)), kGoodsFields);
  row.Money(offsetof(_GOODS_SALES_ROW, CSumofMoney), sizeof(_GOODS_SALES_ROW::CSumofMoney),
            rs.GetDouble("CSumofMoney"));
}

void FillCustomer(text::FieldWriter& row, const store::CRecordReader& rs) { WriteRecord(rs, row, kCustomerFields); }

// One member of the family: its statement, the id column and how a row is written.
template <class Row>
int AnswerTrade(RequestContext& ctx, const std::string& sql, std::string_view idColumn,
                void (*fill)(text::FieldWriter&, const store::CRecordReader&)) {
  using B = wire::_TRADE_SUMMARY_BODY;
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(B, FromDate), VELK_FIELD(B, ToDate));
  if (const int refused = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 1))) return refused;
  const int id = BodyFields(ctx.body).Int(VELK_FIELD(B, Id));
  store::CRecordReader rs;
  rs.Open(ctx.db, Expand(sql, BodyYearPrefix(ctx), idColumn, id), id, period.from, period.to);
  return AnswerRows<Row>(rs, ctx.reply, fill);
}

constexpr std::string_view kRelation = "BsRelationId";
constexpr std::string_view kMember = "MemberId";

}  // namespace

int HandleBsRlSalesByGoods(RequestContext& ctx) {
  static const std::string sql = SalesByGoodsSql();
  return AnswerTrade<_GOODS_SALES_ROW>(ctx, sql, kRelation, FillSale);
}

int HandleBsRlSalesLines(RequestContext& ctx) {
  static const std::string sql = SalesLinesSql();
  return AnswerTrade<_GOODS_SALES_ROW>(ctx, sql, kRelation, FillSale);
}

int HandleBsRlPurchasesByGoods(RequestContext& ctx) {
  static const std::string sql = PurchasesByGoodsSql();
  return AnswerTrade<_GOODS_PURCHASE_ROW>(ctx, sql, kRelation, FillPurchase);
}

int HandleBsRlPurchaseLines(RequestContext& ctx) {
  static const std::string sql = PurchaseLinesSql();
  return AnswerTrade<_GOODS_PURCHASE_ROW>(ctx, sql, kRelation, FillPurchase);
}

int HandleMemberSalesByGoods(RequestContext& ctx) {
  static const std::string sql = SalesByGoodsSql();
  return AnswerTrade<_GOODS_SALES_ROW>(ctx, sql, kMember, FillSale);
}

int HandleMemberSalesLines(RequestContext& ctx) {
  static const std::string sql = SalesLinesSql();
  return AnswerTrade<_GOODS_SALES_ROW>(ctx, sql, kMember, FillSale);
}

int HandleMemberCustomerSummary(RequestContext& ctx) {
  static const std::string sql = CustomerSummarySql();
  return AnswerTrade<_CUSTOMER_SALES_ROW>(ctx, sql, kMember, FillCustomer);
}

void RegisterTradeSummaryHandlers(HandlerTable& table) {
  const std::pair<int, Handler> handlers[] = {
      {wire::REQ_BSRL_SALES_BY_GOODS, HandleBsRlSalesByGoods},
      {wire::REQ_BSRL_SALES_LINES, HandleBsRlSalesLines},
      {wire::REQ_BSRL_PURCHASES_BY_GOODS, HandleBsRlPurchasesByGoods},
      {wire::REQ_BSRL_PURCHASE_LINES, HandleBsRlPurchaseLines},
      {wire::REQ_MEMBER_SALES_BY_GOODS, HandleMemberSalesByGoods},
      {wire::REQ_MEMBER_SALES_LINES, HandleMemberSalesLines},
      {wire::REQ_MEMBER_CUSTOMER_SUMMARY, HandleMemberCustomerSummary},
  };
  for (const auto& [requestNo, handler] : handlers) table.Add(requestNo, handler, YearAtBodyStart);
}

}  // namespace velk::server
