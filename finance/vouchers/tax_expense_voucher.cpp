// See tax_expense_voucher.h.
#include "finance/vouchers/tax_expense_voucher.h"

#include "finance/vouchers/kind_and_id.h"
#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_amount.h"
#include "finance/vouchers/voucher_messages.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

// Turns the tax and expense choices into a two-line voucher: a debit on the chosen expense ledger
// and a credit on the payment side. MakeTaxExpenseVoucher runs its checks through FirstFailure and
// refuses with the first failing message. Only after all checks pass does it index the ledger
// tables, by then with positions confined to 0–1 and 0–3. For current-account payments, the
// detail's kind-and-id number decides whether a partner or the handler is named. The small helpers
// let the dialog apply the same refusals and sub-account filter.
constexpr LedgerRef kExpenseLedgers[] = {{wire::LEDGER_TAXES, "税金及附加"}, {wire::LEDGER_EXPENSE, "经营管理费用"}};
constexpr LedgerRef kCurrentAccountLedgers[] = {{wire::LEDGER_OTHER_RECEIVABLE, "其他应收款"},
                                                {wire::LEDGER_OTHER_PAYABLE, "其他应付款"}};
// Position 2 is other receivables; only there does the debit line also carry the owed partner.
constexpr int kOtherReceivablePosition = 2;

}  // namespace

// Positions 2 and 3 are the current accounts, and they index kCurrentAccountLedgers after
// subtracting 2.
bool IsCurrentAccountPosition(int paymentPosition) { return paymentPosition == 2 || paymentPosition == 3; }

bool TaxOnCurrentAccount(int expensePosition, int paymentPosition) {
  return expensePosition == kTaxesPosition && IsCurrentAccountPosition(paymentPosition);
}

int ExpenseLedgerAt(int expensePosition) {
  // The range guard keeps positions such as -1 (nothing selected) from indexing the table.
  return expensePosition == 0 || expensePosition == 1 ? kExpenseLedgers[expensePosition].id : 0;
}

bool OffersExpenseSubAccount(int ledger, int subId) {
  // Only 6601's sub-ids from SUBACC_DEPRECIATION to SUBACC_BAD_DEBT are withheld; every other
  // ledger offers all its sub-accounts.
  return ledger != wire::LEDGER_EXPENSE || subId < wire::SUBACC_DEPRECIATION || subId > wire::SUBACC_BAD_DEBT;
}

VoucherDraft MakeTaxExpenseVoucher(const TaxExpenseInputs& in, const VoucherMaker& maker) {
  const bool expenseKnown = in.expensePosition == 0 || in.expensePosition == 1;
  const bool paymentKnown = in.paymentPosition >= 0 && in.paymentPosition <= 3;
  if (const char* refusal = FirstFailure({
          {!in.expenseDetail || !expenseKnown, kNoExpenseDetailText},
          {!in.paymentDetail || !paymentKnown, kNoPaymentText},
          {IsZeroAmount(in.amount), kZeroAmountText},
          {!in.handler, kNoTaxHandlerText},
      })) {
    return VoucherDraft::Refuse(refusal);
  }
  const LedgerRef expense = kExpenseLedgers[in.expensePosition];
  // Only current-account details hold a kind-and-id number; cash or bank details are plain
  // sub-account ids and are not split.
  const KindId owed = IsCurrentAccountPosition(in.paymentPosition) ? SplitKindAndId(in.paymentDetail->id) : KindId{};
  const bool partnerOwed = owed.kind == KIND_PARTNER;

  LineValues first{.LedgerId = expense.id,
                   .LedgerName = expense.name,
                   .SubId = static_cast<int>(in.expenseDetail->id),
                   .SubName = in.expenseDetail->name,
                   .MemberId = in.handler->id,
                   .MemberName = in.handler->name,
                   .MemberStyle = in.handler->style,
                   .ActionType = wire::ACTION_DEBIT,
                   .SumofMoney = in.amount};
  if (partnerOwed && in.paymentPosition == kOtherReceivablePosition) {
    first.BsRelationId = owed.id;
    first.BsRelationName = in.paymentDetail->name;
  }

  LineValues second{.ActionType = wire::ACTION_CREDIT, .SumofMoney = in.amount};
  // When MoneyLedgerAt has no ledger for the position, it is one of the current accounts: position
  // 2 gives 1221 and position 3 gives 2241.
  if (const std::optional<LedgerRef> money = MoneyLedgerAt(in.paymentPosition)) {
    second.LedgerId = money->id;
    second.LedgerName = money->name;
    second.SubId = static_cast<int>(in.paymentDetail->id);
    second.SubName = in.paymentDetail->name;
  } else {
    const LedgerRef current = kCurrentAccountLedgers[in.paymentPosition - 2];
    second.LedgerId = current.id;
    second.LedgerName = current.name;
    if (partnerOwed) {
      second.BsRelationId = owed.id;
      second.BsRelationName = in.paymentDetail->name;
    } else {
      // A member owed is already the handler chosen through the lookup, so the handler is named on
      // the credit.
      second.MemberId = in.handler->id;
      second.MemberName = in.handler->name;
      second.MemberStyle = in.handler->style;
    }
  }

  VoucherBuilder voucher(maker);
  voucher.Add(first).Add(second);
  return VoucherDraft::Of(voucher.Take());
}

}  // namespace velk::finance
