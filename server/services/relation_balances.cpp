// Requests 50573, 50581 and 50582; the contract is in relation_balances.h.
#include "server/services/relation_balances.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/services/body_fields.h"
#include "server/services/financial_sheet.h"
#include "server/services/handler_helpers.h"
#include "server/services/query_periods.h"
#include "server/services/tree_records.h"
#include "wire/codes.h"
#include "wire/relation_balance_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using wire::_BSRL_BALANCE_ROW;
using wire::_GOODS_COST_ROW;

// The array size follows the ledger list, so kBalanceFields and every Balances entry have one slot
// per current-account ledger.
constexpr std::size_t kLedgers = wire::RELATION_CURRENT_LEDGERS.size();
using Balances = std::array<std::int64_t, kLedgers>;  // cents, per current-account ledger

// The balance fields of a record, in the order of RELATION_CURRENT_LEDGERS.
const wire::FieldRef kBalanceFields[kLedgers] = {
    VELK_FIELD(_BSRL_BALANCE_ROW, smoney),  VELK_FIELD(_BSRL_BALANCE_ROW, smoney1),
    VELK_FIELD(_BSRL_BALANCE_ROW, smoney2), VELK_FIELD(_BSRL_BALANCE_ROW, smoney3),
    VELK_FIELD(_BSRL_BALANCE_ROW, smoney4), VELK_FIELD(_BSRL_BALANCE_ROW, smoney5),
    VELK_FIELD(_BSRL_BALANCE_ROW, smoney6),
};

// Every relation's latest closing money per current-account ledger.
std::map<int, Balances> RelationBalances(store::Database& db) {
  std::map<int, Balances> balances;
  for (std::size_t i = 0; i < kLedgers; ++i) {
    // With kAfterEveryDate as both dates each key of ledger i is visited with its latest figures;
    // the closing money of every key of one relation is added up in cents in slot i.
    ForEachSheetKey(db, "", kAfterEveryDate, kAfterEveryDate, {.LedgerId = wire::RELATION_CURRENT_LEDGERS[i]},
                    [&](const SheetKeyFigures& k) {
                      // Keys with a relation id of 0 or less are skipped; operator[] creates a
                      // missing relation's array with every slot 0 before the first addition.
                      if (k.key.BsRelationId > 0) balances[k.key.BsRelationId][i] += text::ToCents(k.figures.CloseSum);
                    });
  }
  return balances;
}

// The relations the body chooses, by name: BsRelationId, BsRelationName.
void OpenChosenRelations(store::Database& db, int mode, int id, store::CRecordReader& rs) {
  constexpr const char* kColumns = "select BsRelationId,BsRelationName from BsRelations where ";
  constexpr const char* kOrder = " order by BsRelationName collate GBK,BsRelationId";
  const std::string head = kColumns;
  // Id 0 lists every relation record (Style 32 or more), whatever the mode.
  if (id == 0) {
    rs.Open(db, head + "Style>=32" + kOrder);
  } else if (mode == 1) {
    // The subquery from LeavesBelowSql takes the directory id as its bound argument; this branch
    // and the single-relation one do not add a Style condition of their own.
    rs.Open(db, head + "BsRelationId in (" + LeavesBelowSql(kBsRlTree, 1) + ")" + kOrder, id);
  } else if (mode == 2) {
    rs.Open(db, head + "Style>=32 and ChargeId=?" + kOrder, id);
  } else {
    rs.Open(db, head + "BsRelationId=?" + kOrder, id);
  }
}

// The id written is the one asked for, not a column of the row.
void PutGoods(text::FieldWriter& row, int id, const store::CRecordReader& r) {
  PutInt(row, VELK_FIELD(_GOODS_COST_ROW, InventoryId), id);
  PutText(row, VELK_FIELD(_GOODS_COST_ROW, InventoryName), r.GetString("InventoryName"));
  PutText(row, VELK_FIELD(_GOODS_COST_ROW, Model), r.GetString("Model"));
  PutText(row, VELK_FIELD(_GOODS_COST_ROW, Unit), r.GetString("Unit"));
}

// A missing cost writes 0.00 with Found 0; a cost that was found, even 0, writes Found 1.
void PutCost(text::FieldWriter& row, std::optional<double> cost) {
  row.Money(offsetof(_GOODS_COST_ROW, Cost), sizeof(_GOODS_COST_ROW::Cost), cost.value_or(0));
  PutInt(row, VELK_FIELD(_GOODS_COST_ROW, Found), cost ? 1 : 0);
}

// Only a missing MovAvgCosts row gives no cost; a stored 0 counts as found.
std::optional<double> MovingAverageCost(store::Database& db, int goods) {
  store::Statement s = db.Prepare("select MovAvgCost from MovAvgCosts where InventoryId=?");
  s.BindAll(goods);
  if (!s.Step()) return std::nullopt;
  return s.Double(0);
}

// Closing money per piece of the goods in the area, when it comes to at least a cent.
std::optional<double> AreaCost(store::Database& db, int area, int goods) {
  // The key is the stock ledger with the area as SubId and the goods as InventoryId;
  // kAfterEveryDate picks the key's latest row.
  const std::optional<SheetRow> row =
      LatestSheetRow(db, "", PostingKey(wire::LEDGER_STOCK, area, 0, 0, goods), kAfterEveryDate);
  // A zero closing quantity gives no cost, which also keeps DivideCents from dividing by zero.
  if (!row || row->figures.CloseAmount == 0) return std::nullopt;
  // The division is done in cents: a closing money of 1500.00 over 4 pieces is 150000 / 4 = 37500
  // cents, answered as 375.00.
  const std::int64_t cost = text::DivideCents(text::ToCents(row->figures.CloseSum), row->figures.CloseAmount);
  if (cost == 0) return std::nullopt;
  return text::FromCents(cost);
}

const char* const kGoodsNamesSql = "select InventoryName,Model,Unit from Inventories where InventoryId=?";

// The names and the moving-average cost of one goods record, read together.
const char* const kGoodsWithCostSql =
    "select I.InventoryName as InventoryName,I.Model as Model,I.Unit as Unit,"
    "C.InventoryId is not null as HasCost,ifnull(C.MovAvgCost,0) as MovAvgCost "
    "from Inventories I left join MovAvgCosts C on C.InventoryId=I.InventoryId "
    "where I.InventoryId=?";

}  // namespace

int HandleBsRlBalances(RequestContext& ctx) {
  using B = wire::_BSRL_BALANCES_BODY;
  const BodyFields body(ctx.body);
  store::CRecordReader rs;
  OpenChosenRelations(ctx.db, body.Int(VELK_FIELD(B, Mode)), body.Int(VELK_FIELD(B, Id)), rs);
  // The balances of all relations are built once, before any row is written, and then looked up
  // per relation.
  const std::map<int, Balances> balances = RelationBalances(ctx.db);
  return AnswerRows<_BSRL_BALANCE_ROW>(rs, ctx.reply, [&](text::FieldWriter& row, const store::CRecordReader& r) {
    const int relation = r.GetInt("BsRelationId");
    PutInt(row, VELK_FIELD(_BSRL_BALANCE_ROW, BsRelationId), relation);
    PutText(row, VELK_FIELD(_BSRL_BALANCE_ROW, BsRelationName), r.GetString("BsRelationName"));
    const auto found = balances.find(relation);
    for (std::size_t i = 0; i < kLedgers; ++i) {
      // A relation with no key on a ledger gets 0.00 there.
      const std::int64_t cents = found == balances.end() ? 0 : found->second[i];
      row.Money(kBalanceFields[i].offset, kBalanceFields[i].width, text::FromCents(cents));
    }
  });
}

int HandleGoodsCost(RequestContext& ctx) {
  using B = wire::_GOODS_COST_BODY;
  const BodyFields body(ctx.body);
  const int area = body.Int(VELK_FIELD(B, SubId));
  const int goods = body.Int(VELK_FIELD(B, InventoryId));
  store::CRecordReader rs;
  rs.Open(ctx.db, kGoodsNamesSql, goods);
  // Anything but exactly one goods row is refused with failure 1 of the request.
  if (rs.RecordCount() != 1) return Refuse(ctx.reply, wire::HandlerFailure(ctx.requestNo, 1), MSG_GOODS_NOT_FOUND);
  text::FieldWriter row = ctx.reply.Records(1, sizeof(_GOODS_COST_ROW));
  PutGoods(row, goods, rs);
  // The area's own cost comes first; the moving-average cost is used only when the area gives
  // none.
  std::optional<double> cost = AreaCost(ctx.db, area, goods);
  if (!cost) cost = MovingAverageCost(ctx.db, goods);
  PutCost(row, cost);
  return 1;
}

int HandleGoodsAvgCost(RequestContext& ctx) {
  constexpr std::size_t kFirst = sizeof(wire::_GOODS_AVG_COST_BODY);
  constexpr std::size_t kItem = sizeof(wire::_GOODS_AVG_COST_ITEM);
  const BodyFields body(ctx.body);
  const int count = body.Int(VELK_FIELD(wire::_GOODS_AVG_COST_BODY, Count));
  // The body has to hold all the items it counts before any of them is read.
  if (!body.HoldsItems(kFirst, kItem, count))
    return Refuse(ctx.reply, wire::HandlerFailure(ctx.requestNo, 1), MSG_GOODS_COUNT_BODY);
  // The answer grows by the records found: ids that name nothing cost no answer bytes.
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const int goods = body.Item(kFirst, kItem, i).Int(VELK_FIELD(wire::_GOODS_AVG_COST_ITEM, InventoryId));
    store::CRecordReader rs;
    rs.Open(ctx.db, kGoodsWithCostSql, goods);
    // An id that names no goods record is skipped, so later records move up and the answer holds
    // only the records found.
    if (rs.RecordCount() < 1) continue;
    text::FieldWriter row = ctx.reply.AddRecord(sizeof(_GOODS_COST_ROW));
    PutGoods(row, goods, rs);
    PutCost(row, rs.GetInt("HasCost") ? std::optional<double>(rs.GetDouble("MovAvgCost")) : std::nullopt);
    ++found;
  }
  // The status is the number of records written, which can be smaller than the count of the body.
  return found;
}

// Each of the three request numbers gets its own handler.
void RegisterRelationBalanceHandlers(HandlerTable& table) {
  table.Add(wire::REQ_BSRL_BALANCES, HandleBsRlBalances);
  table.Add(wire::REQ_GOODS_COST, HandleGoodsCost);
  table.Add(wire::REQ_GOODS_AVG_COST, HandleGoodsAvgCost);
}

}  // namespace velk::server
