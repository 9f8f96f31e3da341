// See ledger_sides.h.
#include "finance/queries/ledger_sides.h"

#include "wire/codes.h"

namespace velk::finance {

// Only the listed ledgers return credit; every other code, unknown ones included, falls to debit.
int LedgerSide(int ledgerId) {
  using namespace wire;
  switch (ledgerId) {
    case LEDGER_LOAN:
    case LEDGER_PAYABLE:
    case LEDGER_ADVANCE_RECEIPT:
    case LEDGER_OTHER_PAYABLE:
    case LEDGER_PAID_IN_CAPITAL:
    case LEDGER_CURRENT_PROFIT:
    case LEDGER_PROFIT_DIST:
    case LEDGER_REVENUE:
    case LEDGER_NONOP_INCOME: return SIDE_CREDIT;
    default: return SIDE_DEBIT;
  }
}

// Any side other than credit gets the debit heading.
const char* BalanceHeading(int side) { return side == SIDE_CREDIT ? "余额(贷方)" : "余额(借方)"; }

// Built once, on the first call, as a function-local static. The order of entries is the order
// partner views list the ledgers. Each entry's member pointer picks that ledger's balance field
// out of a request-answer item.
const std::array<CurrentAccountLedger, kCurrentAccountLedgers>& CurrentAccountLedgerTable() {
  using B = clientnet::_BSRLBALANCE_ITEM;
  static const std::array<CurrentAccountLedger, kCurrentAccountLedgers> table = {{
      {wire::LEDGER_RECEIVABLE, "应收帐款", SIDE_DEBIT, &B::Receivables},
      {wire::LEDGER_PREPAYMENT, "预付帐款", SIDE_DEBIT, &B::Prepayments},
      {wire::LEDGER_OTHER_RECEIVABLE, "其他应收款", SIDE_DEBIT, &B::OtherReceivables},
      {wire::LEDGER_LOAN, "融资借款", SIDE_CREDIT, &B::Loans},
      {wire::LEDGER_PAYABLE, "应付帐款", SIDE_CREDIT, &B::Payables},
      {wire::LEDGER_ADVANCE_RECEIPT, "预收帐款", SIDE_CREDIT, &B::AdvanceReceipts},
      {wire::LEDGER_OTHER_PAYABLE, "其他应付款", SIDE_CREDIT, &B::OtherPayables},
  }};
  return table;
}

}  // namespace velk::finance
