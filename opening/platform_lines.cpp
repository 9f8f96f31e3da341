// The main dialog's lines; see platform_lines.h.
#include "opening/platform_lines.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::opening {

using clientnet::_OPENING_ROW;
using namespace wire;

// Example: name "Bolt", model "M6", unit "box" gives "Bolt[M6][box]".
std::string GoodsText(const _OPENING_ROW& row) {
  return row.InvtName + "[" + row.InvtModel + "][" + row.InvtUnit + "]";
}

namespace {

const std::string& RelationElseMember(const _OPENING_ROW& row) {
  // A nonzero BsRelationId selects the relation's name; otherwise the member's name is used.
  return row.BsRelationId != 0 ? row.BsRelationName : row.MemberName;
}

std::string QuantityTimesPrice(const _OPENING_ROW& row) {
  // The unit price is derived from the row's money and its quantity, so the note reads quantity, "
  // X ", price.
  return text::FormatInt(row.Amount) + " X " + clientnet::UnitPriceText(row.SumofMoney, row.Amount);
}

}  // namespace

std::string DetailName(int ledgerId, const _OPENING_ROW& row) {
  switch (ledgerId) {
    case LEDGER_CASH:
    case LEDGER_BANK:
    case LEDGER_DEFERRED:
    case LEDGER_FIXED_ASSET: return row.AccountName;
    case LEDGER_RECEIVABLE:
    case LEDGER_PREPAYMENT:
    case LEDGER_LOAN:
    case LEDGER_PAYABLE:
    case LEDGER_ADVANCE_RECEIPT: return row.BsRelationName;
    case LEDGER_OTHER_RECEIVABLE:
    case LEDGER_OTHER_PAYABLE: return RelationElseMember(row);
    case LEDGER_CONSIGNED_OUT: return row.BsRelationName + "&" + GoodsText(row);
    case LEDGER_STOCK: return GoodsText(row);
    // Ledgers not named here get an empty detail name.
    default: return {};
  }
}

std::string DetailNote(int ledgerId, const _OPENING_ROW& row) {
  switch (ledgerId) {
    case LEDGER_CONSIGNED_OUT:
    case LEDGER_STOCK: return QuantityTimesPrice(row);
    case LEDGER_DEFERRED: return "摊销期：" + text::FormatInt(row.AmtPeriod) + "个月";
    default: return {};
  }
}

std::vector<std::string> ConsignedInCells(const _OPENING_ROW& row) {
  return {row.BsRelationName, row.AccountName, GoodsText(row), text::FormatInt(row.Amount)};
}

PlatformList PlatformLines(int style, const std::vector<LedgerEntry>& ledgers, const RowsOfLedger& rowsOf) {
  PlatformList list;
  for (std::size_t i = 0; i < ledgers.size(); ++i) {
    const LedgerEntry& ledger = ledgers[i];
    // Ledgers of other styles, and the consigned-in ledger in any case, produce no line in this
    // list.
    if (ledger.Style != style || ledger.LedgerId == LEDGER_CONSIGNED_IN) continue;
    const int index = static_cast<int>(i);
    // The head's position is kept so its money cell can be written once all the ledger's rows are
    // summed.
    const std::size_t head = list.lines.size();
    list.lines.push_back({LineKind::kHead, index, {"【" + ledger.LedgerName + "】 合计：", "", ""}});
    const std::optional<std::vector<_OPENING_ROW>> rows = rowsOf(ledger.LedgerId);
    // A failed ledger keeps a head line with an empty money cell and is left out of the total.
    if (!rows) {
      list.complete = false;
      continue;
    }
    CentSum sum;
    if (style == LEDGER_STYLE_EQUITY) {
      // An equity ledger counts only when it has exactly one row; with none or several its sum
      // stays empty, and it never gets detail lines.
      if (rows->size() == 1) sum.Add(rows->front().SumofMoney);
    } else {
      for (const _OPENING_ROW& row : *rows) {
        sum.Add(row.SumofMoney);
        // Every row is summed whether or not the ledger is expanded; detail lines are added only
        // while it is expanded.
        if (!ledger.Expanded) continue;
        list.lines.push_back({LineKind::kDetail,
                              index,
                              {"  " + DetailName(ledger.LedgerId, row), clientnet::MoneyText(row.SumofMoney),
                               DetailNote(ledger.LedgerId, row)}});
      }
    }
    list.lines[head].text[1] = sum.Text();
    list.total.Add(sum);
  }
  return list;
}

}  // namespace velk::opening
