// The fund transfer voucher (CFundTransferVoucherDlg) without widgets: money moves between
// two cash or bank accounts of the enterprise.
//
// Checks, in this order: amount 0 "金额不能为零！"; no handler "请选择经手负责企业成员！";
// no paying detail "请选择付款帐户！"; no receiving detail "请选择收款帐户！"; the same
// ledger and sub-account on both sides "付款帐户和收款帐户不能是同一帐户！".
// Lines (the handler with member style 0 on both, no partner, the amount):
//   1  credit the paying cash or bank ledger on the paying detail
//   2  debit the receiving cash or bank ledger on the receiving detail
#pragma once

#include <optional>

#include "finance/vouchers/voucher_draft.h"

namespace velk::finance {

struct FundTransferInputs {
  double amount = 0;
  std::optional<ChosenMember> handler;
  int payingPosition = -1;  // 0 "现金", 1 "银行存款"
  std::optional<ChosenItem> payingDetail;
  int receivingPosition = -1;
  std::optional<ChosenItem> receivingDetail;
};

VoucherDraft MakeFundTransferVoucher(const FundTransferInputs& in, const VoucherMaker& maker);

// The amount field takes at most this many typed characters.
inline constexpr int kFundTransferAmountChars = 11;

}  // namespace velk::finance
