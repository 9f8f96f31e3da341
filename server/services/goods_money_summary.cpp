// Request 50595; the contract is in goods_money_summary.h.
#include "server/services/goods_money_summary.h"

#include <map>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
#include "server/services/cent_figures.h"
#include "server/services/financial_sheet.h"
#include "server/services/handler_helpers.h"
#include "server/services/query_periods.h"
#include "server/services/sheet_figures_record.h"
#include "server/services/tree_records.h"
#include "wire/codes.h"
#include "wire/goods_money_records.h"
#include "wire/requests.h"
#include "wire/status.h"

namespace velk::server {
namespace {

using Body = wire::_GOODS_MONEY_SUMMARY_BODY;
using Row = wire::_GOODS_MONEY_ROW;

// The sums of every goods record with a key of 1405 (in the area, when one is chosen).
std::map<int, CentFigures> StockSums(store::Database& db, const std::string& prefix, const QueryPeriod& period,
                                     int area) {
  // Keyed by InventoryId: each key of a goods record (one per storage area) adds its figures, so
  // goods held in three areas sum three keys into one entry.
  std::map<int, CentFigures> sums;
  // An area above 0 narrows the keys to that SubId; 0 or a negative area leaves SubId 0, and every
  // area of the stock ledger is read.
  ForEachSheetKey(db, prefix, period.from, period.to, {.LedgerId = wire::LEDGER_STOCK, .SubId = area > 0 ? area : 0},
                  [&](const SheetKeyFigures& k) { sums[k.key.InventoryId].Add(CentFigures::Of(k.figures)); });
  return sums;
}

}  // namespace

int HandleGoodsMoneySummary(RequestContext& ctx) {
  // The statuses passed match the header's failures: 2 for a date that is not real, 1 for a from
  // date later than the to date.
  const QueryPeriod period = PeriodFields(ctx.body, VELK_FIELD(Body, FromDate), VELK_FIELD(Body, ToDate));
  if (const int refused =
          CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 2), wire::HandlerFailure(ctx.requestNo, 1)))
    return refused;
  const BodyFields body(ctx.body);
  // The sums come from the archive of the year the body names, before any goods are read.
  const std::map<int, CentFigures> sums =
      StockSums(ctx.db, BodyYearPrefix(ctx), period, body.Int(VELK_FIELD(Body, SubId)));

  // ChosenSql yields the one goods record or every leaf below the directory, with one parameter
  // bound below. InventoryId ends the order so that goods with equal name, model and unit keep a
  // fixed order.
  store::Statement goods =
      ctx.db.Prepare("select InventoryId,InventoryName,Model,Unit from Inventories where InventoryId in (" +
                     ChosenSql(kInvtTree, body.Int(VELK_FIELD(Body, Style)), 1) +
                     ") order by InventoryName collate GBK,Model collate GBK,Unit collate GBK,InventoryId");
  goods.BindAll(body.Int(VELK_FIELD(Body, InventoryId)));
  int count = 0;
  while (goods.Step()) {
    // Goods with no key in the ledger are skipped, as are goods whose eight figures are all zero,
    // so the status counts only the rows written.
    const auto found = sums.find(static_cast<int>(goods.Int(0)));
    if (found == sums.end() || found->second.AllZero()) continue;
    text::FieldWriter row = ctx.reply.AddRecord(sizeof(Row));
    PutInt(row, VELK_FIELD(Row, InventoryId), goods.Int(0));
    PutText(row, VELK_FIELD(Row, InventoryName), goods.Text(1));
    PutText(row, VELK_FIELD(Row, Model), goods.Text(2));
    PutText(row, VELK_FIELD(Row, Unit), goods.Text(3));
    // The summed cents are turned back into the sheet figures the row carries.
    PutSheetFigures(row, offsetof(Row, Figures), found->second.ToFigures());
    ++count;
  }
  return count;
}

void RegisterGoodsMoneySummaryHandler(HandlerTable& table) {
  table.Add(wire::REQ_GOODS_MONEY_SUMMARY, HandleGoodsMoneySummary, YearAtBodyStart);
}

}  // namespace velk::server
