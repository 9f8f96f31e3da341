// The owners' equity vouchers without widgets: capital put in or taken out
// (CCapitalChangeVoucherDlg) and profit paid out (CProfitDistVoucherDlg), twins of one
// table entry each. Neither names a member or a partner.
//
// Checks, in this order: (capital) no kind "请选择实收资本变动类别！"; no detail (capital
// "请选择核算帐户！", profit "请选择支付帐户！"); amount 0 (capital "发生金额不能为零！",
// profit "分配金额不能为零！").
// Lines, the summary the kind's text ("资本投入", "资本撤出") or "利润分配":
//   1  the equity ledger (4001 "实收资本", 4104 "利润分配"), the kind's side (capital in:
//      credit, out: debit; profit: debit)
//   2  the cash or bank ledger on the detail, the other side
#pragma once

#include <optional>
#include <vector>

#include "finance/vouchers/money_ledgers.h"
#include "finance/vouchers/voucher_draft.h"

namespace velk::finance {

struct EquityKind {
  const char* text;  // the kind combo's item, and the summary
  int line1Side;
};

struct EquityVoucherKind {
  int commandId;  // the make-voucher dialog's command that opens it (and gives its caption)
  const char* note;
  std::vector<EquityKind> kinds;  // empty: no kind combo
  const char* kindGroup;          // the group around the kind combo (and the money edit)
  const char* amountLabel;
  const char* moneyGroup;  // the group around the money edit where there is no kind
  const char* accountGroup;
  const char* noKindText;
  const char* noDetailText;
  const char* zeroAmountText;
  const char* descript;  // without kinds
  LedgerRef ledger;
  int line1Side;  // without kinds
};

extern const EquityVoucherKind kCapitalChangeVoucher;  // 32779
extern const EquityVoucherKind kProfitDistVoucher;     // 32791

struct EquityVoucherInputs {
  int kindPosition = -1;
  int accountPosition = -1;
  std::optional<ChosenItem> detail;
  double amount = 0;
};

VoucherDraft MakeEquityVoucher(const EquityVoucherKind& entry, const EquityVoucherInputs& in,
                               const VoucherMaker& maker);

}  // namespace velk::finance
