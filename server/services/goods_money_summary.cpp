// Request 50595; the contract is in goods_money_summary.h.
#include "server/services/goods_money_summary.h"

#include <cstdint>
#include <map>

#include "platform/store/record_reader.h"
#include "platform/text/number.h"
#include "server/services/archive_prefix.h"
#include "server/services/body_fields.h"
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

// The figures of one goods record over its storage areas, money in whole cents.
struct GoodsSums {
  long long openAmount = 0, debitAmount = 0, creditAmount = 0, closeAmount = 0;
  std::int64_t open = 0, debit = 0, credit = 0, close = 0;

  void Add(const SheetFigures& f) {
    openAmount += f.OpenAmount;
    debitAmount += f.DebitAmount;
    creditAmount += f.CreditAmount;
    closeAmount += f.CloseAmount;
    open += text::ToCents(f.OpenSum);
    debit += text::ToCents(f.DebitSum);
    credit += text::ToCents(f.CreditSum);
    close += text::ToCents(f.CloseSum);
  }
  bool AllZero() const {
    return openAmount == 0 && debitAmount == 0 && creditAmount == 0 && closeAmount == 0 &&
           open == 0 && debit == 0 && credit == 0 && close == 0;
  }
  SheetFigures Figures() const {
    return {openAmount,           debitAmount,           creditAmount,
            closeAmount,          text::FromCents(open), text::FromCents(debit),
            text::FromCents(credit), text::FromCents(close)};
  }
};

void MarkGoods(store::Database& db, int id, int style) {
  ResetMarks(db, kInvtTree);
  if (wire::IsDirectoryStyle(style))
    MarkInvtSubtree(db, id);
  else
    db.Exec("update Inventories set Flag=1 where InventoryId=?", id);
}

// The sums of every goods record with a key of 1405 (in the area, when one is chosen).
std::map<int, GoodsSums> StockSums(store::Database& db, const std::string& prefix,
                                   const QueryPeriod& period, int area) {
  std::map<int, GoodsSums> sums;
  ForEachSheetKey(db, prefix, period.from, period.to,
                  {.LedgerId = wire::LEDGER_STOCK, .SubId = area > 0 ? area : 0},
                  [&](const SheetKeyFigures& k) { sums[k.key.InventoryId].Add(k.figures); });
  return sums;
}

}  // namespace

int HandleGoodsMoneySummary(RequestContext& ctx) {
  const QueryPeriod period =
      PeriodFields(ctx.body, VELK_FIELD(Body, FromDate), VELK_FIELD(Body, ToDate));
  if (const int refused = CheckPeriod(ctx, period, wire::HandlerFailure(ctx.requestNo, 2),
                                      wire::HandlerFailure(ctx.requestNo, 1)))
    return refused;
  const BodyFields body(ctx.body);
  MarkGoods(ctx.db, body.Int(VELK_FIELD(Body, InventoryId)), body.Int(VELK_FIELD(Body, Style)));
  const std::map<int, GoodsSums> sums =
      StockSums(ctx.db, BodyYearPrefix(ctx), period, body.Int(VELK_FIELD(Body, SubId)));

  store::Statement goods = ctx.db.Prepare(
      "select InventoryId,InventoryName,Model,Unit from Inventories where Flag=1 "
      "order by InventoryName collate GBK,Model collate GBK,Unit collate GBK,InventoryId");
  int count = 0;
  while (goods.Step()) {
    const auto found = sums.find(static_cast<int>(goods.Int(0)));
    if (found == sums.end() || found->second.AllZero()) continue;
    text::FieldWriter row = ctx.reply.AddRecord(sizeof(Row));
    PutInt(row, VELK_FIELD(Row, InventoryId), goods.Int(0));
    PutText(row, VELK_FIELD(Row, InventoryName), goods.Text(1));
    PutText(row, VELK_FIELD(Row, Model), goods.Text(2));
    PutText(row, VELK_FIELD(Row, Unit), goods.Text(3));
    PutSheetFigures(row, offsetof(Row, Figures), found->second.Figures());
    ++count;
  }
  return count;
}

void RegisterGoodsMoneySummaryHandler(HandlerTable& table) {
  table.Add(wire::REQ_GOODS_MONEY_SUMMARY, HandleGoodsMoneySummary, YearAtBodyStart);
}

}  // namespace velk::server
