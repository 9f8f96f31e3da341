// See fund_transfer_voucher.h.
#include "finance/vouchers/fund_transfer_voucher.h"

#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_amount.h"
#include "wire/codes.h"

namespace velk::finance {

VoucherDraft MakeFundTransferVoucher(const FundTransferInputs& in, const VoucherMaker& maker) {
  // A position other than cash or bank gives nullopt, so the dereferences further down run only
  // after the refusals have passed.
  const std::optional<LedgerRef> paying = MoneyLedgerAt(in.payingPosition);
  const std::optional<LedgerRef> receiving = MoneyLedgerAt(in.receivingPosition);
  // Every optional is tested first, so this can be computed before the missing-selection checks.
  // For example, cash with detail 7 to bank with detail 7 passes, because the positions differ.
  const bool sameAccount = paying && receiving && in.payingDetail && in.receivingDetail &&
                           in.payingPosition == in.receivingPosition && in.payingDetail->id == in.receivingDetail->id;
  // The order decides which message is shown: a zero amount is reported even when no account has
  // been chosen either.
  if (const char* refusal = FirstFailure({
          {IsZeroAmount(in.amount), "金额不能为零！"},
          {!in.handler, "请选择经手负责企业成员！"},
          {!in.payingDetail || !paying, "请选择付款帐户！"},
          {!in.receivingDetail || !receiving, "请选择收款帐户！"},
          {sameAccount, "付款帐户和收款帐户不能是同一帐户！"},
      })) {
    return VoucherDraft::Refuse(refusal);
  }
  // The handler goes on both lines with member style 0, as the transfer has always shown it.
  const LineValues credit{.LedgerId = paying->id,
                          .LedgerName = paying->name,
                          .SubId = static_cast<int>(in.payingDetail->id),
                          .SubName = in.payingDetail->name,
                          .MemberId = in.handler->id,
                          .MemberName = in.handler->name,
                          .MemberStyle = 0,
                          .ActionType = wire::ACTION_CREDIT,
                          .SumofMoney = in.amount};
  // The debit line copies the credit line so the handler and the amount match; only the ledger,
  // the sub-account and the side are replaced.
  LineValues debit = credit;
  debit.LedgerId = receiving->id;
  debit.LedgerName = receiving->name;
  debit.SubId = static_cast<int>(in.receivingDetail->id);
  debit.SubName = in.receivingDetail->name;
  debit.ActionType = wire::ACTION_DEBIT;

  VoucherBuilder voucher(maker);
  // The paying credit line comes before the receiving debit line.
  voucher.Add(credit).Add(debit);
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance
