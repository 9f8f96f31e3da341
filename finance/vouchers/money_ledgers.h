// The cash and bank ledgers of the voucher dialogs' account combos: position 0 is ledger
// 1001 "现金", position 1 ledger 1002 "银行存款"; their sub-accounts (request 50142) fill
// the detail combo beside.
#pragma once

#include <optional>

#include "wire/codes.h"

namespace velk::finance {

// A ledger as a voucher line names it: its code and the name the dialog's table shows.
struct LedgerRef {
  int id = 0;
  const char* name = "";
};

inline constexpr LedgerRef kCashLedger{wire::LEDGER_CASH, "现金"};
inline constexpr LedgerRef kBankLedger{wire::LEDGER_BANK, "银行存款"};

// The money ledger of an account combo position; none for another position (no selection).
inline std::optional<LedgerRef> MoneyLedgerAt(int position) {
  if (position == 0) return kCashLedger;
  if (position == 1) return kBankLedger;
  return std::nullopt;
}

}  // namespace velk::finance
