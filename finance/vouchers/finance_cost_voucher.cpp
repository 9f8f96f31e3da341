// See finance_cost_voucher.h.
#include "finance/vouchers/finance_cost_voucher.h"

#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_amount.h"
#include "finance/vouchers/voucher_messages.h"
#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance {

// The function-local static is built once, on the first call, so the returned reference stays
// valid for the whole run; its order is the combo order that categoryPosition indexes.
const std::vector<FinanceCostCategory>& FinanceCostCategories() {
  // Each row holds the combo text, the sub-account id, the sub-account name and the sign. The two
  // exchange rows share one sub-account, and so do the two "其他" rows; only the sign tells each
  // pair apart.
  static const std::vector<FinanceCostCategory> categories = {
      {"利息收入", wire::SUBACC_OPERATING, "利息收入", -1},
      {"利息支出", wire::SUBACC_GOODS_SALES, "利息支出", 1},
      {"汇兑收益", wire::SUBACC_OPERATING_TRANSIT, "汇兑损益", -1},
      {"汇兑损失", wire::SUBACC_OPERATING_TRANSIT, "汇兑损益", 1},
      {"其他收入", wire::SUBACC_GOODS_TRANSIT, "其他", -1},
      {"其他支出", wire::SUBACC_GOODS_TRANSIT, "其他", 1},
  };
  return categories;
}

VoucherDraft MakeFinanceCostVoucher(const FinanceCostInputs& in, const VoucherMaker& maker) {
  const auto& categories = FinanceCostCategories();
  // The range check rejects -1 (nothing chosen) and any index past the six rows, before
  // categories[] is indexed.
  const bool knownCategory = in.categoryPosition >= 0 && in.categoryPosition < static_cast<int>(categories.size());
  // A position that is not a cash or bank ledger gives no ledger; this joins the first refusal.
  const std::optional<LedgerRef> money = MoneyLedgerAt(in.accountPosition);
  // FirstFailure yields the message of the first true condition in list order, so a missing
  // category reports the account-detail message even when the handler is missing too.
  if (const char* refusal = FirstFailure({
          {!knownCategory || !in.detail || !money, "请选择收付款帐户明细科目！"},
          {!in.handler, kNoHandlerText},
          {IsZeroAmount(in.amount), kZeroAmountText},
      })) {
    return VoucherDraft::Refuse(refusal);
  }
  // This line is reached only once knownCategory holds, so the cast index is within the six rows.
  const FinanceCostCategory& category = categories[static_cast<std::size_t>(in.categoryPosition)];
  // Negated in cents: an income never becomes "-0.00".
  const double signedMoney = text::FromCents(category.sign * text::ToCents(in.amount));
  const LineValues cost{.LedgerId = wire::LEDGER_FINANCE_COST,
                        .LedgerName = "财务费用",
                        .SubId = category.subId,
                        .SubName = category.subName,
                        .MemberId = in.handler->id,
                        .MemberName = in.handler->name,
                        .MemberStyle = in.handler->style,
                        .ActionType = wire::ACTION_DEBIT,
                        .SumofMoney = signedMoney};
  // The payment line copies the cost line, so the handler and the signed money are identical on
  // both lines; only the ledger, the sub-account and the side change.
  LineValues payment = cost;
  payment.LedgerId = money->id;
  payment.LedgerName = money->name;
  payment.SubId = static_cast<int>(in.detail->id);
  payment.SubName = in.detail->name;
  payment.ActionType = wire::ACTION_CREDIT;

  VoucherBuilder voucher(maker);
  // The debit line on 6603 comes first and the credit money line comes second.
  voucher.Add(cost).Add(payment);
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance
