// See equity_voucher.h.
#include "finance/vouchers/equity_voucher.h"

#include "finance/shell/voucher_commands.h"
#include "finance/vouchers/voucher_amount.h"
#include "finance/vouchers/voucher_messages.h"
#include "wire/codes.h"

namespace velk::finance {

// Because this entry has kinds, MakeEquityVoucher takes the side and the summary from the chosen
// kind. This entry's own line1Side and empty descript never reach the voucher.
const EquityVoucherKind kCapitalChangeVoucher{
    .commandId = ID_CAPITAL_CHANGE,
    .note = "本功能用来核算按照章程规定或合同、协议约定，接受投资者投入或撤离企业的资本。",
    .kinds = {{"资本投入", wire::ACTION_CREDIT}, {"资本撤出", wire::ACTION_DEBIT}},
    .kindGroup = "实收资本变动信息",
    .amountLabel = "发生金额：",
    .moneyGroup = nullptr,
    .accountGroup = "收款或付款帐户",
    .noKindText = "请选择实收资本变动类别！",
    .noDetailText = "请选择核算帐户！",
    .zeroAmountText = kZeroAmountText,
    .descript = "",
    .ledger = {wire::LEDGER_PAID_IN_CAPITAL, "实收资本"},
    .line1Side = wire::ACTION_CREDIT,
};

// With no kinds, the kind check can never fail, so the null noKindText is never used. The side is
// always debit and the summary is descript.
const EquityVoucherKind kProfitDistVoucher{
    .commandId = ID_PROFIT_DIST,
    .note = "本功能用于核算投资者分配的企业利润。",
    .kinds = {},
    .kindGroup = nullptr,
    .amountLabel = "分配金额：",
    .moneyGroup = "利润分配信息",
    .accountGroup = "付款帐户",
    .noKindText = nullptr,
    .noDetailText = "请选择支付帐户！",
    .zeroAmountText = "分配金额不能为零！",
    .descript = "利润分配",
    .ledger = {wire::LEDGER_PROFIT_DIST, "利润分配"},
    .line1Side = wire::ACTION_DEBIT,
};

VoucherDraft MakeEquityVoucher(const EquityVoucherKind& entry, const EquityVoucherInputs& in,
                               const VoucherMaker& maker) {
  const bool hasKinds = !entry.kinds.empty();
  // The position must index the table: the default -1 (nothing chosen) or a value past the end
  // fails.
  const bool knownKind = in.kindPosition >= 0 && in.kindPosition < static_cast<int>(entry.kinds.size());
  // An account position with no cash or bank ledger is refused with the same text as a missing
  // detail.
  const std::optional<LedgerRef> money = MoneyLedgerAt(in.accountPosition);
  // A non-null text refuses the draft. The checks are listed in the order in which they are
  // reported: kind, then detail, then amount.
  if (const char* refusal = FirstFailure({
          {hasKinds && !knownKind, entry.noKindText},
          {!in.detail || !money, entry.noDetailText},
          {IsZeroAmount(in.amount), entry.zeroAmountText},
      })) {
    return VoucherDraft::Refuse(refusal);
  }
  // The index is in range here because a refusal would already have returned when it was not.
  const EquityKind* kind = hasKinds ? &entry.kinds[static_cast<std::size_t>(in.kindPosition)] : nullptr;
  const int side = kind ? kind->line1Side : entry.line1Side;
  const LineValues equity{
      .LedgerId = entry.ledger.id, .LedgerName = entry.ledger.name, .ActionType = side, .SumofMoney = in.amount};
  // The payment line copies the equity line, then swaps ledger, sub-account and side. Both lines
  // therefore carry the same amount: capital put in at 5000 books the equity ledger credit 5000
  // and the chosen cash or bank ledger debit 5000.
  LineValues payment = equity;
  payment.LedgerId = money->id;
  payment.LedgerName = money->name;
  // The detail's id is narrowed to int for the line's sub-account.
  payment.SubId = static_cast<int>(in.detail->id);
  payment.SubName = in.detail->name;
  payment.ActionType = OtherSide(side);

  // The summary is the kind's text where there are kinds, else the entry's descript.
  VoucherBuilder voucher(maker, kind ? kind->text : entry.descript);
  voucher.Add(equity).Add(payment);
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance
