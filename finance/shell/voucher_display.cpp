// See voucher_display.h.
#include "finance/shell/voucher_display.h"

#include "clientnet/money_text.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using clientnet::_VOUCHERLINE;

// Sub-accounts of 6001 and 6401 that book goods.
constexpr int kGoodsRevenueSub = 10000002;
constexpr int kGoodsRevenueSub2 = 10000004;

// Joins the goods' name, model and unit as "name[model][unit]"; a name 螺丝钉 with model M4 and unit
// 个 gives "螺丝钉[M4][个]".
std::string GoodsText(const _VOUCHERLINE& l) {
  return l.InventoryName + "[" + l.InventoryModel + "][" + l.InventoryUnit + "]";
}

// Picks the second-level text by ledger: the sub-account's name for the sub-account ledgers, the
// partner's name for the partner ledgers, and an empty string for any ledger not listed.
std::string SecondLevel(const _VOUCHERLINE& l) {
  using namespace wire;
  switch (l.LedgerId) {
    case LEDGER_CASH:
    case LEDGER_BANK:
    case LEDGER_STOCK:
    case LEDGER_DEFERRED:
    case LEDGER_FIXED_ASSET:
    case LEDGER_REVENUE:
    case LEDGER_COST:
    case LEDGER_TAXES:
    case LEDGER_EXPENSE:
    case LEDGER_FINANCE_COST: return l.SubName;
    case LEDGER_RECEIVABLE:
    case LEDGER_PREPAYMENT:
    case LEDGER_CONSIGNED_OUT:
    case LEDGER_LOAN:
    case LEDGER_PAYABLE:
    case LEDGER_ADVANCE_RECEIPT: return l.BsRelationName;
    case LEDGER_OTHER_RECEIVABLE:
    // On the other receivable and payable ledgers, a line with a member (MemberId not 0) shows the
    // member's name, and one without shows the partner's name.
    case LEDGER_OTHER_PAYABLE: return l.MemberId != 0 ? l.MemberName : l.BsRelationName;
    default: return {};
  }
}

// Picks the third-level text by ledger: goods text for stock and consigned-out lines, the member's
// name for deferred, fixed-asset and expense lines, and empty otherwise.
std::string ThirdLevel(const _VOUCHERLINE& l) {
  using namespace wire;
  switch (l.LedgerId) {
    case LEDGER_CONSIGNED_OUT:
    case LEDGER_STOCK: return GoodsText(l);
    case LEDGER_DEFERRED:
    case LEDGER_FIXED_ASSET:
    case LEDGER_EXPENSE: return l.MemberName;
    case LEDGER_REVENUE:
    // Revenue and cost lines show goods only on the two goods sub-accounts; on any other
    // sub-account the cell stays empty.
    case LEDGER_COST: return l.SubId == kGoodsRevenueSub || l.SubId == kGoodsRevenueSub2 ? GoodsText(l) : std::string();
    default: return {};
  }
}

}  // namespace

// Builds the table once, as a function-local static, so the returned reference stays valid for
// every caller.
const std::array<VoucherColumn, kVoucherColumns>& VoucherLineColumns() {
  static const std::array<VoucherColumn, kVoucherColumns> columns = {{
      {"总帐科目", ui::kAlignLeft, 100},
      {"二级科目", ui::kAlignLeft, 140},
      {"三级科目", ui::kAlignLeft, 140},
      {"借方数量", ui::kAlignRight, 60},
      {"借方金额", ui::kAlignRight, 72},
      {"贷方数量", ui::kAlignRight, 60},
      {"贷方金额", ui::kAlignRight, 72},
      {"备注说明", ui::kAlignLeft, 128, "[库]202612000001001"},  // a goods voucher's bill
  }};
  return columns;
}

// Fills the eight cells of one line; a line's quantity and money go to only one side's pair of
// columns, and the other pair stays empty.
std::array<std::string, kVoucherColumns> VoucherLineCells(const _VOUCHERLINE& l) {
  std::array<std::string, kVoucherColumns> cells;
  cells[0] = l.LedgerName;
  cells[1] = SecondLevel(l);
  cells[2] = ThirdLevel(l);
  // Debit lines fill columns 3 and 4, and every other side fills 5 and 6. A credit line with
  // quantity 0 and money 50 leaves cell 5 empty and puts the money text in cell 6.
  const int at = wire::IsDebit(l.ActionType) ? 3 : 5;
  if (l.Amount != 0) cells[at] = text::FormatInt(l.Amount);
  cells[at + 1] = clientnet::MoneyText(l.SumofMoney);
  cells[7] = l.Remark;
  return cells;
}

// Adds only the lines of the given sub-number, in whole cents, so a sum such as 0.10 + 0.20 gives
// exactly 30 cents with no floating drift. A sub-number with no lines gives 0 and 0.
SideTotals TotalsOfTab(const VoucherLines& lines, int tabId) {
  SideTotals t;
  for (const _VOUCHERLINE& l : lines) {
    if (l.TabId != tabId) continue;
    (wire::IsDebit(l.ActionType) ? t.debitCents : t.creditCents) += text::ToCents(l.SumofMoney);
  }
  return t;
}

// Takes the sub-number of the back line only, which counts the tabs correctly only while lines are
// kept ordered by sub-number.
int LastTabOf(const VoucherLines& lines) { return lines.empty() ? 0 : lines.back().TabId; }

std::string TabText(int tabId) { return "凭证分号-" + text::FormatInt(tabId); }

// Turns the cents back into money before formatting, so totals use the same text as the line
// cells.
std::string CentsText(std::int64_t cents) { return clientnet::MoneyText(text::FromCents(cents)); }

}  // namespace velk::finance
