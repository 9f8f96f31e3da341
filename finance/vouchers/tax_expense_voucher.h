// The tax and expense voucher (CTaxExpenseVoucherDlg) without widgets: what its expense
// detail offers, its checks and its lines.
//
// Checks, in this order: no expense detail "请选择支出帐户！"; no payment account or no
// payment detail "请选择支付帐户！"; amount 0 "发生金额不能为零！"; no handler
// "请选择经手负责对象！".
// Lines (M the handler, D the payment detail: a cash or bank sub-account at positions 0 and
// 1, a kind-and-id number at 2 (其他应收款) and 3 (其他应付款); A the amount):
//   1  debit 6403 "税金及附加" or 6601 "经营管理费用" on the expense detail, M; the partner
//      of D only when it is a partner owed as an other receivable (position 2)
//   2  credit: positions 0, 1 cash or bank on D, nobody; positions 2, 3 ledger 1221 or 2241,
//      the partner of D, or M when D is a member
// Taxes are never paid against a current account: TaxOnCurrentAccount says when the two
// positions make that pair.
#pragma once

#include <optional>

#include "finance/vouchers/voucher_draft.h"

namespace velk::finance {

inline constexpr const char* kNoExpenseDetailText = "请选择支出帐户！";
inline constexpr const char* kNoPaymentText = "请选择支付帐户！";
inline constexpr const char* kNoTaxHandlerText = "请选择经手负责对象！";
inline constexpr const char* kTaxOnCurrentAccountText = "税金交纳不能使用往来科目进行核算！";

// Expense positions: 0 "税金及附加" (6403), 1 "经营管理费用" (6601).
// Payment positions: 0 "现金", 1 "银行存款", 2 "其他应收款" (1221), 3 "其他应付款" (2241).
inline constexpr int kTaxesPosition = 0;
bool IsCurrentAccountPosition(int paymentPosition);
bool TaxOnCurrentAccount(int expensePosition, int paymentPosition);

// The expense ledger of a position; 0 for none.
int ExpenseLedgerAt(int expensePosition);
// Whether the expense detail offers a sub-account of the expense ledger: every one but the
// fixed allocations of 6601 (depreciation, amortisation, bad debts: 20000001-20000003).
bool OffersExpenseSubAccount(int ledger, int subId);

struct TaxExpenseInputs {
  int expensePosition = -1;
  std::optional<ChosenItem> expenseDetail;
  int paymentPosition = -1;
  std::optional<ChosenItem> paymentDetail;
  std::optional<ChosenMember> handler;
  double amount = 0;
};

VoucherDraft MakeTaxExpenseVoucher(const TaxExpenseInputs& in, const VoucherMaker& maker);

}  // namespace velk::finance
