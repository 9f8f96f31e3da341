// The side on which a ledger book keeps its balance, and the seven current-account ledgers
// that every partner view lists in one fixed order.
//
// The side decides a ledger book's balance column ("余额(借方)" or "余额(贷方)") and its sign:
// the books store balances debit positive, so a credit-side book turns the sign to show its
// balance positive on its own side. A code on neither list of the chart is read as debit
// side.
#pragma once

#include <array>

#include "clientnet/finsheet_requests.h"

namespace velk::finance {

inline constexpr int SIDE_DEBIT = 1;   // the action type of a debit line
inline constexpr int SIDE_CREDIT = 2;  // of a credit line

int LedgerSide(int ledgerId);
// "余额(借方)" or "余额(贷方)".
const char* BalanceHeading(int side);

// One current-account ledger: its code, its text in the lists, its side and where
// request 50573 puts its balance.
struct CurrentAccountLedger {
  int ledgerId;
  const char* text;
  int side;
  double clientnet::_BSRLBALANCE_ITEM::*balance;
};

inline constexpr int kCurrentAccountLedgers = 7;
// 1122 "应收帐款", 1123 "预付帐款", 1221 "其他应收款" (debit side), 2001 "融资借款", 2202
// "应付帐款", 2203 "预收帐款", 2241 "其他应付款" (credit side), in this order.
const std::array<CurrentAccountLedger, kCurrentAccountLedgers>& CurrentAccountLedgerTable();
inline constexpr const char* kCurrentAccountTotalText = "往来帐合计";

}  // namespace velk::finance
